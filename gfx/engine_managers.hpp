// The manager singletons of the engine object model, made at engine start and deleted at shutdown. Each Create
// answers false when the manager could not be made; each Delete does nothing for a manager that does not exist
// and sets its pointer to null.
#pragma once

#include "gfx/object_model.hpp"

class CTextureMgr;
class CSurfaceMgr;
class CSheetMgr;
class CFontMgr;
class CPoint2DMgr;
class CPoint3DMgr;
class CLine2DMgr;
class CLine3DMgr;
class CPrimitive2DMgr;
class CPrimitive3DMgr;
class CSprite2DMgr;
class CSprite3DMgr;
class CFontSprite2DMgr;
class CFontSprite3DMgr;

extern CSurfaceMgr* surface_mgr;
extern CTextureMgr* texture_mgr;
extern CSheetMgr* sheet_mgr;
extern CFontMgr* font_mgr;
extern CPoint2DMgr* point2D_mgr;
extern CPoint3DMgr* point3D_mgr;
extern CLine2DMgr* line2D_mgr;
extern CLine3DMgr* line3D_mgr;
extern CPrimitive2DMgr* primitive2D_mgr;
extern CPrimitive3DMgr* primitive3D_mgr;
extern CSprite2DMgr* sprite2D_mgr;
extern CSprite3DMgr* sprite3D_mgr;
extern CFontSprite2DMgr* fontSprite2D_mgr;
extern CFontSprite3DMgr* fontSprite3D_mgr;
// How many font managers have been made: a font kept across a manager's deletion went with that manager.
extern uint32_t font_mgr_made;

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
