// Stand-ins for the manager singletons until the engine object model is built: each remembers only that it exists.
#include "gfx/engine_managers.hpp"
#include "pending/pending_record.hpp"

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
    return surface_mgr = pending_record("CreateSurfaceMgr");
}
void DeleteSurfaceMgr() {
    if (surface_mgr) pending_record("DeleteSurfaceMgr");
    surface_mgr = false;
}
bool CreateTextureMgr() {
    return texture_mgr = pending_record("CreateTextureMgr");
}
void DeleteTextureMgr() {
    if (texture_mgr) pending_record("DeleteTextureMgr");
    texture_mgr = false;
}
bool CreateSheetMgr() {
    return sheet_mgr = pending_record("CreateSheetMgr");
}
void DeleteSheetMgr() {
    if (sheet_mgr) pending_record("DeleteSheetMgr");
    sheet_mgr = false;
}
bool CreateFontMgr() {
    return font_mgr = pending_record("CreateFontMgr");
}
void DeleteFontMgr() {
    if (font_mgr) pending_record("DeleteFontMgr");
    font_mgr = false;
}
bool CreatePoint2DMgr() {
    return point2D_mgr = pending_record("CreatePoint2DMgr");
}
void DeletePoint2DMgr() {
    if (point2D_mgr) pending_record("DeletePoint2DMgr");
    point2D_mgr = false;
}
bool CreatePoint3DMgr() {
    return point3D_mgr = pending_record("CreatePoint3DMgr");
}
void DeletePoint3DMgr() {
    if (point3D_mgr) pending_record("DeletePoint3DMgr");
    point3D_mgr = false;
}
bool CreateLine2DMgr() {
    return line2D_mgr = pending_record("CreateLine2DMgr");
}
void DeleteLine2DMgr() {
    if (line2D_mgr) pending_record("DeleteLine2DMgr");
    line2D_mgr = false;
}
bool CreateLine3DMgr() {
    return line3D_mgr = pending_record("CreateLine3DMgr");
}
void DeleteLine3DMgr() {
    if (line3D_mgr) pending_record("DeleteLine3DMgr");
    line3D_mgr = false;
}
bool CreatePrimitive2DMgr() {
    return primitive2D_mgr = pending_record("CreatePrimitive2DMgr");
}
void DeletePrimitive2DMgr() {
    if (primitive2D_mgr) pending_record("DeletePrimitive2DMgr");
    primitive2D_mgr = false;
}
bool CreatePrimitive3DMgr() {
    return primitive3D_mgr = pending_record("CreatePrimitive3DMgr");
}
void DeletePrimitive3DMgr() {
    if (primitive3D_mgr) pending_record("DeletePrimitive3DMgr");
    primitive3D_mgr = false;
}
bool CreateSprite2DMgr() {
    return sprite2D_mgr = pending_record("CreateSprite2DMgr");
}
void DeleteSprite2DMgr() {
    if (sprite2D_mgr) pending_record("DeleteSprite2DMgr");
    sprite2D_mgr = false;
}
bool CreateSprite3DMgr() {
    return sprite3D_mgr = pending_record("CreateSprite3DMgr");
}
void DeleteSprite3DMgr() {
    if (sprite3D_mgr) pending_record("DeleteSprite3DMgr");
    sprite3D_mgr = false;
}
bool CreateFontSprite2DMgr() {
    return fontSprite2D_mgr = pending_record("CreateFontSprite2DMgr");
}
void DeleteFontSprite2DMgr() {
    if (fontSprite2D_mgr) pending_record("DeleteFontSprite2DMgr");
    fontSprite2D_mgr = false;
}
bool CreateFontSprite3DMgr() {
    return fontSprite3D_mgr = pending_record("CreateFontSprite3DMgr");
}
void DeleteFontSprite3DMgr() {
    if (fontSprite3D_mgr) pending_record("DeleteFontSprite3DMgr");
    fontSprite3D_mgr = false;
}

bool Game::Initialize() {
    return pending_record("Game::Initialize");
}
void Game::ReleaseQuad() {
    pending_record("Game::ReleaseQuad");
}
void VelaShaderFx_DeleteAll() {
    pending_record("VelaShaderFx_DeleteAll");
}
bool LightTable::Initialize() {
    return pending_record("LightTable::Initialize");
}
