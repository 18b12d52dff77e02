// What the shell calls of the stage map.
#pragma once

#include "quest/map_kiri.hpp"
#include "quest/map_strip.hpp"
#include "quest/map_tables.hpp"
#include "quest/tobira.hpp"
