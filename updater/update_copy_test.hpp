// Test-only control of the copy: a call after each block written to a temporary file, so that a test can end the
// program at a known moment inside a copy.
#pragma once

void update_copy_test_hook(void (*after_chunk)());
