// The tables of the 3D model engine that the engine sets up at start and releases at exit, and the model manager.
#pragma once
#include "model3d/animation_table.hpp"
#include "model3d/camera_table.hpp"
#include "model3d/grid_mesh_table.hpp"
#include "model3d/model_mgr.hpp"
#include "model3d/model_table.hpp"
