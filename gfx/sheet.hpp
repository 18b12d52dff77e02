// Tiled sheets: a picture larger than one texture may be, cut into 256 x 256 tiles that are each a texture, drawn as
// one screen quad a tile and placed, scaled or turned as a whole; and their manager, which makes them from image
// files, image files in memory and QIM entries, and finds them by name.
#pragma once
#include <cstdint>

#include "gfx/object_model.hpp"

class CTexture;

constexpr int32_t kSheetTileSide = 256;

// One corner of a tile as drawn: position and colour (the other fields stay 0).
struct SheetCorner {
    float x, y;
    uint32_t unused0, unused1;
    uint32_t color;
    uint32_t unused2, unused3;
};

struct SheetTile {
    int32_t x, y;          // top-left pixel in the picture
    int32_t w, h;          // the part of the picture it holds, at most 256 each
    CTexture* texture;     // 256 x 256, the part in its top-left corner; null when it could not be made
    SheetCorner corner[4]; // top-left, top-right, bottom-right, bottom-left
};

class CSheet : public CDeviceObject {
public:
    explicit CSheet(CBaseMgr* manager) : CDeviceObject(manager) {}
    ~CSheet() override;

    // The tiles are managed textures: nothing to do at loss and reset.
    void OnLostDevice() override {}
    void OnResetDevice() override {}

    virtual void SetPosition(float x, float y, uint32_t color);
    virtual void DrawBlit();
    // Cuts the picture of an image file in memory into tiles (anything built before is let go first).
    virtual bool Build(const void* bytes, uint32_t size, uint32_t format_class, uint32_t color_key);
    // The loaders build the sheet from what they read. The file loader's two further values are the format class
    // and the colour key; the memory loader takes over the bytes (an engine block) and frees them.
    virtual bool CreateFromFile(const char* path, uint32_t format_class, uint32_t color_key);
    virtual bool CreateFromMemory(void* bytes, uint32_t size, uint32_t format_class, uint32_t color_key);
    virtual bool CreateFromQIM(const char* path, const char* entry, uint32_t format_class);
    virtual int32_t GetWidth() { return width; }
    virtual int32_t GetHeight() { return height; }
    virtual void Draw(float x, float y, uint32_t color);
    virtual void DrawScale(float x, float y, float scale, uint32_t color, float offset_x, float offset_y);
    virtual void DrawRotate(float x, float y, int32_t angle, uint32_t color, float pivot_x, float pivot_y);
    virtual void DrawRotateScale(float x, float y, int32_t angle, float scale, uint32_t color, float pivot_x,
                                 float pivot_y);

    SheetTile** tiles = nullptr; // rows of tiles
    int32_t columns = 0, rows = 0;
    int32_t width = 0, height = 0;

private:
    void free_tiles();
    // Every corner turned by the angle about the pivot and scaled by the factor.
    void turn(int32_t angle, float scale, float qx, float qy);
};

class CSheetMgr : public CBaseMgr {
public:
    explicit CSheetMgr(EngineDevice* device) : CBaseMgr(device) {}

    // The sheet of that name (ASCII case ignored) with its count raised, or null.
    virtual CSheet* Find(const char* name);
    virtual CSheet* CreateFromFile(const char* path, uint32_t format_class, uint32_t color_key);
    virtual CSheet* CreateFromMemory(void* bytes, uint32_t size, uint32_t format_class, uint32_t color_key);
    virtual CSheet* CreateFromQIM(const char* path, const char* entry, uint32_t format_class);
};
