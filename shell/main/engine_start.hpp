// Bringing the engine to the state in which it draws and plays, and taking it down again.
#pragma once

bool StartEngine();
// Once, after the frame loop; does nothing when the engine never started.
void ShutdownEngine();
bool engine_started();
