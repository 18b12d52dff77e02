/*
 * Holds the single shared engine_config, zeroed until start-up fills it.
 */
#include "shell/common/engine_config.hpp"

ENGINE_CONFIG engine_config = {};
