// The manager singletons of the engine object model, made at engine start and deleted at shutdown. Each Create
// answers false when the manager could not be made; each Delete does nothing for a manager that does not exist
// and sets its pointer to null.
#pragma once

#include "gfx/object_model.hpp"
#include "gfx/primitive2d_base.hpp"

class CTextureMgr;
class CSurfaceMgr;
class CPrimitive2DMgr;
class CSheetMgr;
class CFontMgr;

extern CSurfaceMgr* surface_mgr;
extern CTextureMgr* texture_mgr;
extern CSheetMgr* sheet_mgr;
extern CFontMgr* font_mgr;
extern CPrimitive2DBaseMgr* point2D_mgr;
extern CDeviceObjectMgr* point3D_mgr;
extern CPrimitive2DBaseMgr* line2D_mgr;
extern CDeviceObjectMgr* line3D_mgr;
extern CPrimitive2DMgr* primitive2D_mgr;
extern CDeviceObjectMgr* primitive3D_mgr;
extern CPrimitive2DBaseMgr* sprite2D_mgr;
extern CDeviceObjectMgr* sprite3D_mgr;
extern CBaseMgr* fontSprite2D_mgr;
extern CBaseMgr* fontSprite3D_mgr;

bool CreateSurfaceMgr();
bool CreateTextureMgr();
bool CreateSheetMgr();
bool CreateFontMgr();
bool CreatePoint2DMgr();
bool CreatePoint3DMgr();
bool CreateLine2DMgr();
bool CreateLine3DMgr();
bool CreatePrimitive2DMgr();
bool CreatePrimitive3DMgr();
bool CreateSprite2DMgr();
bool CreateSprite3DMgr();
bool CreateFontSprite2DMgr();
bool CreateFontSprite3DMgr();

void DeleteSurfaceMgr();
void DeleteTextureMgr();
void DeleteSheetMgr();
void DeleteFontMgr();
void DeletePoint2DMgr();
void DeletePoint3DMgr();
void DeleteLine2DMgr();
void DeleteLine3DMgr();
void DeletePrimitive2DMgr();
void DeletePrimitive3DMgr();
void DeleteSprite2DMgr();
void DeleteSprite3DMgr();
void DeleteFontSprite2DMgr();
void DeleteFontSprite3DMgr();

// The device as the managers hold it (counted through the device layer's own count).
EngineDevice* engine_device();
