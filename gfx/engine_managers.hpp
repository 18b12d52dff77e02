// The manager singletons of the engine object model, made at engine start and deleted at shutdown. Each Create
// answers false when the manager could not be made; each Delete does nothing for a manager that does not exist.
#pragma once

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

// The screen quad with its scaling effect, and the list of live effect objects.
namespace Game {
bool Initialize();
void ReleaseQuad();
} // namespace Game
void VelaShaderFx_DeleteAll();
