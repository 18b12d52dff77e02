// Rule switches and difficulty rules.
#pragma once

// Difficulty 4 or 6.
bool diff_is_hard_any();
