// The per-run pick tables of the generated floors.
#pragma once

// Rebuilds the floor's kind table and the chapter picks (when a floor is reset).
void run_tables_build();
