// Texture names read from model files are outside input: a name may open a file only inside the model's own folder
// or the game folder. Names are Shift-JIS: a separator is a single-byte '\' or '/', never the second byte of a
// double-byte character.
#pragma once

// The part after the last '\' (the whole name when it has none).
const char* texture_name_after_backslash(const char* name);
// The folder part of a file name, its last separator included ("" for a bare name); out holds 260 bytes.
void texture_name_folder(const char* file, char* out);
// False for a name that could reach a file elsewhere: empty, absolute (a separator first, or a drive letter and a
// colon) or holding a ".." part.
bool texture_name_allowed(const char* name);
// Says in the debug log that the name is not used; false.
bool texture_name_refuse(const char* name);
// The name a texture is loaded by: inside the folder (the model file's, may be empty) when that file is there, else
// the name in the game folder. False, with a line of the debug log, for a name that is not allowed or too long;
// out holds 260 bytes.
bool texture_name_resolve(const char* folder, const char* name, char* out);
