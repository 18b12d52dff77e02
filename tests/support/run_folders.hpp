// The folders of a recorded run of the program (a replay, a played flow): the game folder laid out from the built demo
// game folder and the run's start files, and the files the run must leave, checked afterwards.
//
//   start/<file>            laid into the game folder before the run; <file>.hex is written from hex (hex_fixture.hpp)
//   expected/log.txt        lines that LOG.TXT holds in this order (UTF-8 here; other lines may stand between them)
//   expected/<file>.fields  "<field> <value>" lines checked in the game folder's <file> (a record with a field table)
//   expected/<name>.png     a picture the run wrote into the game folder, pixel for pixel
//   expected/<file>.unchanged (empty) the game folder's <file> is as the run found it (start/, else the built game
//                           folder), or still absent
//   expected/<file>         any other file: the game folder's <file> as it must be at the end (<file>.hex from hex)
#pragma once
#include <filesystem>
#include <set>
#include <string>

#include "game_folder.hpp"

// The built demo game folder (QX_GAME_DIR) copied into g, without the updater and, unless asked for, without the
// program; then the files of `start` (when it exists) over it. False with the reason.
bool lay_out_run_folder(const TempGameFolder& g, const std::filesystem::path& start, bool with_program,
                        std::string* error);

// Checks each file of `expected` against the game folder, as above, except the names in `skip` (files the caller
// checks itself). With `update`, the pictures are written from the game folder instead of compared.
void check_expected_files(const TempGameFolder& g, const std::filesystem::path& expected,
                          const std::set<std::string>& skip, bool update);

// Writes the number into a field of a record file of the game folder (the names of the .fields lists), little-endian
// over the field's size. False with the reason when the file, the field or the number does not fit.
bool set_record_field(const TempGameFolder& g, const std::string& rel, const std::string& field, long long value,
                      std::string* error);
