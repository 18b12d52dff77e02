// Stand-ins for the manager singletons until the engine object model is built: each remembers only that it exists.
#include "gfx/engine_managers.hpp"
#include "pending/call_record.hpp"

namespace {
bool surface_mgr = false;
bool texture_mgr = false;
bool sheet_mgr = false;
bool font_mgr = false;
bool point2D_mgr = false;
bool point3D_mgr = false;
bool line2D_mgr = false;
bool line3D_mgr = false;
bool primitive2D_mgr = false;
bool primitive3D_mgr = false;
bool sprite2D_mgr = false;
bool sprite3D_mgr = false;
bool fontSprite2D_mgr = false;
bool fontSprite3D_mgr = false;
} // namespace

bool CreateSurfaceMgr() {
    return surface_mgr = stand_in_answer("CreateSurfaceMgr");
}
void DeleteSurfaceMgr() {
    if (surface_mgr) stand_in_answer("DeleteSurfaceMgr");
    surface_mgr = false;
}
bool CreateTextureMgr() {
    return texture_mgr = stand_in_answer("CreateTextureMgr");
}
void DeleteTextureMgr() {
    if (texture_mgr) stand_in_answer("DeleteTextureMgr");
    texture_mgr = false;
}
bool CreateSheetMgr() {
    return sheet_mgr = stand_in_answer("CreateSheetMgr");
}
void DeleteSheetMgr() {
    if (sheet_mgr) stand_in_answer("DeleteSheetMgr");
    sheet_mgr = false;
}
bool CreateFontMgr() {
    return font_mgr = stand_in_answer("CreateFontMgr");
}
void DeleteFontMgr() {
    if (font_mgr) stand_in_answer("DeleteFontMgr");
    font_mgr = false;
}
bool CreatePoint2DMgr() {
    return point2D_mgr = stand_in_answer("CreatePoint2DMgr");
}
void DeletePoint2DMgr() {
    if (point2D_mgr) stand_in_answer("DeletePoint2DMgr");
    point2D_mgr = false;
}
bool CreatePoint3DMgr() {
    return point3D_mgr = stand_in_answer("CreatePoint3DMgr");
}
void DeletePoint3DMgr() {
    if (point3D_mgr) stand_in_answer("DeletePoint3DMgr");
    point3D_mgr = false;
}
bool CreateLine2DMgr() {
    return line2D_mgr = stand_in_answer("CreateLine2DMgr");
}
void DeleteLine2DMgr() {
    if (line2D_mgr) stand_in_answer("DeleteLine2DMgr");
    line2D_mgr = false;
}
bool CreateLine3DMgr() {
    return line3D_mgr = stand_in_answer("CreateLine3DMgr");
}
void DeleteLine3DMgr() {
    if (line3D_mgr) stand_in_answer("DeleteLine3DMgr");
    line3D_mgr = false;
}
bool CreatePrimitive2DMgr() {
    return primitive2D_mgr = stand_in_answer("CreatePrimitive2DMgr");
}
void DeletePrimitive2DMgr() {
    if (primitive2D_mgr) stand_in_answer("DeletePrimitive2DMgr");
    primitive2D_mgr = false;
}
bool CreatePrimitive3DMgr() {
    return primitive3D_mgr = stand_in_answer("CreatePrimitive3DMgr");
}
void DeletePrimitive3DMgr() {
    if (primitive3D_mgr) stand_in_answer("DeletePrimitive3DMgr");
    primitive3D_mgr = false;
}
bool CreateSprite2DMgr() {
    return sprite2D_mgr = stand_in_answer("CreateSprite2DMgr");
}
void DeleteSprite2DMgr() {
    if (sprite2D_mgr) stand_in_answer("DeleteSprite2DMgr");
    sprite2D_mgr = false;
}
bool CreateSprite3DMgr() {
    return sprite3D_mgr = stand_in_answer("CreateSprite3DMgr");
}
void DeleteSprite3DMgr() {
    if (sprite3D_mgr) stand_in_answer("DeleteSprite3DMgr");
    sprite3D_mgr = false;
}
bool CreateFontSprite2DMgr() {
    return fontSprite2D_mgr = stand_in_answer("CreateFontSprite2DMgr");
}
void DeleteFontSprite2DMgr() {
    if (fontSprite2D_mgr) stand_in_answer("DeleteFontSprite2DMgr");
    fontSprite2D_mgr = false;
}
bool CreateFontSprite3DMgr() {
    return fontSprite3D_mgr = stand_in_answer("CreateFontSprite3DMgr");
}
void DeleteFontSprite3DMgr() {
    if (fontSprite3D_mgr) stand_in_answer("DeleteFontSprite3DMgr");
    fontSprite3D_mgr = false;
}

bool Game::Initialize() {
    return stand_in_answer("Game::Initialize");
}
void Game::ReleaseQuad() {
    stand_in_answer("Game::ReleaseQuad");
}
void VelaShaderFx_DeleteAll() {
    stand_in_answer("VelaShaderFx_DeleteAll");
}
