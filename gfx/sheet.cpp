/*
 * Cuts an image into a grid of square tiles, each with its own texture, and draws the grid as one
 * picture that can be moved, scaled and turned. The manager returns a sheet already registered
 * under the same resolved name, or makes one whose loader hands the encoded image to Build, which
 * creates and fills the tiles. Each draw call first has SetPosition write the screen corners of
 * the tiles, then optionally transforms those corners, and ends in DrawBlit, which sends one quad
 * per textured tile. The corners live in the tiles themselves, so a draw overwrites what the
 * previous one left there. CreateSheetMgr must have run before sheets are asked for through
 * sheet_mgr.
 */
#include "gfx/sheet.hpp"

#include <algorithm>
#include <cstdio>
#include <new>

#include "gfx/critical_section.hpp"
#include "gfx/engine_managers.hpp"
#include "gfx/game.hpp"
#include "gfx/game3d.hpp"
#include "gfx/qim_loader.hpp"
#include "gfx/sine_table.hpp"
#include "gfx/texture.hpp"
#include "platform/gpu/image_file.hpp"
#include "shell/common/engine_files.hpp"
#include "shell/common/log.hpp"
#include "shell/common/memory.hpp"

namespace gpu = plat::gpu;

CSheetMgr* sheet_mgr = nullptr;

namespace {

void log_result(bool ok) {
    if (ok)
        LogGreen("Success!");
    else
        LogRed("Failed!");
    LogBreak();
}

// Passes each tile by reference, so a visitor can change it. Without a grid nothing is visited,
// which makes drawing a sheet that failed to build do nothing.
template <typename Visit> void each_tile(SheetTile** tiles, int32_t rows, int32_t columns, Visit visit) {
    if (!tiles) return;
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t k = 0; k < columns; ++k) visit(tiles[r][k]);
}

} // namespace

// --- CSheet --------------------------------------------------------------------------------------------------------

CSheet::~CSheet() {
    free_tiles();
}

// The textures are released before their row is freed, since the row holds the only pointers to
// them here. Clearing the fields makes a repeated call harmless and lets Build start over on a
// used sheet.
void CSheet::free_tiles() {
    if (tiles) {
        for (int32_t r = 0; r < rows; ++r) {
            if (!tiles[r]) continue;
            for (int32_t k = 0; k < columns; ++k)
                if (tiles[r][k].texture) tiles[r][k].texture->Release();
            EngineFree(tiles[r]);
        }
        EngineFree(tiles);
    }
    tiles = nullptr;
    columns = rows = 0;
}

// bytes is a complete encoded image and is only read; the caller keeps it. A tile without a
// texture does not fail the build, only an unreadable image or a lack of memory for the grid does.
bool CSheet::Build(const void* bytes, uint32_t size, uint32_t format_class, uint32_t color_key) {
    free_tiles();
    width = height = 0;
    gpu::ImageInfo info{};
    const gpu::Result r = gpu::GetImageInfoFromFileInMemory(bytes, size, &info);
    if (gpu::failed(r)) {
        LogRed("ファイルの読み込みに失敗しました [ %s ]", Game3D::GetErrorText(r));
        LogBreak();
        return false;
    }
    LogPrintf("[ %u x %u ] : {", info.Width, info.Height);
    LogBreak();
    width = static_cast<int32_t>(info.Width);
    height = static_cast<int32_t>(info.Height);
    // Rounds up so that a partly filled last tile counts. Were the side 256, a width of 600 would
    // give (600 + 255) / 256 = 3 tiles, and 512 exactly 2.
    const int32_t across = (width + kSheetTileSide - 1) / kSheetTileSide;
    const int32_t down = (height + kSheetTileSide - 1) / kSheetTileSide;

    tiles = static_cast<SheetTile**>(EngineAlloc(static_cast<uint32_t>(down) * sizeof(SheetTile*)));
    if (!tiles) return false;
    rows = down;
    columns = across;
    int32_t number = 0;
    for (int32_t row = 0; row < rows; ++row) {
        tiles[row] = static_cast<SheetTile*>(EngineAlloc(static_cast<uint32_t>(columns) * sizeof(SheetTile)));
        if (!tiles[row]) {
            free_tiles();
            return false;
        }
        const int32_t y = row * kSheetTileSide;
        for (int32_t k = 0; k < columns; ++k) {
            const int32_t x = k * kSheetTileSide;
            SheetTile& tile = tiles[row][k];
            LogPrintf("　");
            {
                // The lock covers only the use of the texture manager and is let go before the
                // pixels are loaded.
                CSectionLock guard(texture_lock);
                tile.texture =
                    texture_mgr ? texture_mgr->Create(kSheetTileSide, kSheetTileSide, format_class) : nullptr;
            }
            tile.x = x;
            tile.y = y;
            // Tiles at the right and bottom edges hold less picture than their square texture:
            // with a side of 256 and a width of 600, the third tile starts at 512 and is 88 wide.
            tile.w = std::min(kSheetTileSide, width - x);
            tile.h = std::min(kSheetTileSide, height - y);
            if (tile.texture) {
                if (gpu::Surface* s = tile.texture->GetBaseSurface()) {
                    // Source and destination have the same size, so the tile's part of the image
                    // lands unscaled in the texture's top left corner.
                    const gpu::Rect src{x, y, x + tile.w, y + tile.h};
                    const gpu::Rect dst{0, 0, tile.w, tile.h};
                    gpu::LoadSurfaceFromFileInMemory(s, nullptr, &dst, bytes, size, &src, gpu::FILTER_TRIANGLE,
                                                     color_key, nullptr);
                    // Gives back the reference that GetBaseSurface handed out.
                    s->Release();
                }
                tile.texture->UpdateTexture();
            }
            LogPrintf("　SheetNo.%02d : (%4d, %4d) - (%4d, %4d)", number++, x, y, tile.w, tile.h);
            LogBreak();
        }
    }
    return true;
}

bool CSheet::CreateFromFile(const char* path, uint32_t format_class, uint32_t color_key) {
    LogBlue("CSheet::CreateFromFile");
    LogPrintf(" : [ %s ] : ", path);
    uint8_t* bytes = nullptr;
    uint32_t size = 0;
    if (!FileLoad(path, &bytes, &size)) {
        LogPrintf("ファイルの読み込みに失敗しました");
        LogBreak();
        return false;
    }
    const bool ok = Build(bytes, size, format_class, color_key);
    log_result(ok);
    // Build keeps no pointer into the file's bytes, so they can go whether it succeeded or not.
    EngineFree(bytes);
    return ok;
}

// Takes over bytes: they are freed here on success and on failure, so they must come from
// EngineAlloc and must not be used by the caller afterwards.
bool CSheet::CreateFromMemory(void* bytes, uint32_t size, uint32_t format_class, uint32_t color_key) {
    LogBlue("CSheet::CreateFromMemory");
    const bool ok = Build(bytes, size, format_class, color_key);
    log_result(ok);
    EngineFree(bytes);
    return ok;
}

bool CSheet::CreateFromQIM(const char* path, const char* entry, uint32_t format_class) {
    LogBlue("CSheet::CreateFromQIM");
    LogPrintf(": [ %s / %s ] : ", path, entry);
    CQimLoader loader;
    bool ok = false;
    // Load returns the text of the failure, so null is the good case.
    if (const char* error = loader.Load(path, entry)) {
        LogRed("ファイルの読み込みに失敗しました [ %s ]", error);
        LogBreak();
    } else {
        // The decoded image goes to Build as a DDS file in memory. The block belongs to the
        // loader, which therefore has to keep it until Build returns.
        ok = Build(loader.GetDds(), loader.GetDdsSize(), format_class, 0);
        log_result(ok);
    }
    loader.Free();
    return ok;
}

// Recomputes the corners from the tile's place in the sheet, so scaling or turning by an earlier
// draw does not add up. A tile at 256 in a sheet drawn at x = 10 starts at 266.
void CSheet::SetPosition(float x, float y, uint32_t color) {
    each_tile(tiles, rows, columns, [&](SheetTile& t) {
        const float left = static_cast<float>(t.x) + x, top = static_cast<float>(t.y) + y;
        const float right = left + static_cast<float>(t.w), bottom = top + static_cast<float>(t.h);
        // Clockwise from the top left; DrawBlit lists its texture coordinates in the same order.
        const float at[4][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
        for (int i = 0; i < 4; ++i) t.corner[i] = SheetCorner{at[i][0], at[i][1], 0, 0, color, 0, 0};
    });
}

// Draws the corners as they stand, so SetPosition must have run since the sheet was built.
void CSheet::DrawBlit() {
    if (!Game3D::device) return;
    const float t = CTextureMgr::texelOffset;
    Game3D::device->SetFVF(gpu::FVF_XYZRHW | gpu::FVF_DIFFUSE | gpu::fvf_tex(1));
    each_tile(tiles, rows, columns, [&](SheetTile& tile) {
        // A tile whose texture could not be made is left out rather than drawn as a blank quad.
        if (!tile.texture) return;
        const float w = static_cast<float>(tile.w), h = static_cast<float>(tile.h);
        // Measured in pixels of the tile, not from 0 to 1, and drawn in by the texel offset at
        // each edge. Using w and h leaves out the unfilled part of an edge tile's texture.
        const float uv[4][2] = {{t, t}, {w - t, t}, {w - t, h - t}, {t, h - t}};
        ScreenVertex v[4] = {};
        for (int i = 0; i < 4; ++i) {
            v[i].x = tile.corner[i].x;
            v[i].y = tile.corner[i].y;
            // The vertices are already in screen space, and 1 leaves them without perspective.
            v[i].rhw = 1.0f;
            v[i].color = tile.corner[i].color;
            v[i].uv[0][0] = uv[i][0];
            v[i].uv[0][1] = uv[i][1];
        }
        Game::DrawQuad(v, &tile.texture);
    });
}

void CSheet::Draw(float x, float y, uint32_t color) {
    SetPosition(x, y, color);
    DrawBlit();
}

void CSheet::DrawScale(float x, float y, float scale, uint32_t color, float offset_x, float offset_y) {
    SetPosition(x, y, color);
    // The fixed point is the sheet's centre moved by the offset; halves are whole pixels, so a
    // width of 601 counts 300. With x = 100, width 200, scale 2 and no offset it lies at 200, and
    // the edges at 100 and 300 move to 0 and 400.
    const float qx = x + static_cast<float>(width / 2) + offset_x, qy = y + static_cast<float>(height / 2) + offset_y;
    each_tile(tiles, rows, columns, [&](SheetTile& t) {
        for (SheetCorner& c : t.corner) {
            c.x = (c.x - qx) * scale + qx;
            c.y = (c.y - qy) * scale + qy;
        }
    });
    DrawBlit();
}

// Turns the corners about one point shared by the whole sheet, which keeps neighbouring tiles
// joined, and then scales the distance from it. With y pointing down, a sine of 1 moves a corner
// 10 to the right of the point to 10 below it, a clockwise turn.
void CSheet::turn(int32_t angle, float scale, float qx, float qy) {
    const float sn = sine_entry(angle), cs = cosine_entry(angle);
    each_tile(tiles, rows, columns, [&](SheetTile& t) {
        for (SheetCorner& c : t.corner) {
            // Both distances are taken before c.x is overwritten, because the new c.y needs the
            // old one.
            const float dx = c.x - qx, dy = c.y - qy;
            c.x = (cs * dx - sn * dy) * scale + qx;
            c.y = (cs * dy + sn * dx) * scale + qy;
        }
    });
}

void CSheet::DrawRotate(float x, float y, int32_t angle, uint32_t color, float pivot_x, float pivot_y) {
    SetPosition(x, y, color);
    // The pivot counts from the sheet's top left corner, whereas DrawScale's offset counts from
    // its centre.
    turn(angle, 1.0f, x + pivot_x, y + pivot_y);
    DrawBlit();
}

void CSheet::DrawRotateScale(float x, float y, int32_t angle, float scale, uint32_t color, float pivot_x,
                             float pivot_y) {
    SetPosition(x, y, color);
    turn(angle, scale, x + pivot_x, y + pivot_y);
    DrawBlit();
}

// --- CSheetMgr -----------------------------------------------------------------------------------------------------

namespace {

// A new sheet on the manager made by the loader; null (and destroyed) when it fails.
template <typename Load> CSheet* make_sheet(CSheetMgr* mgr, Load load) {
    auto* s = new (std::nothrow) CSheet(mgr);
    if (!s) return nullptr;
    if (!load(s)) {
        // Gives up the reference the new sheet was made with, which also frees what a failed load
        // left in it.
        s->Release();
        return nullptr;
    }
    return s;
}

} // namespace

CSheet* CSheetMgr::Find(const char* name) {
    // The cast is not checked at run time, so only CSheet objects may be registered with this
    // manager.
    return static_cast<CSheet*>(FindByName(name));
}

CSheet* CSheetMgr::CreateFromFile(const char* path, uint32_t format_class, uint32_t color_key) {
    char resolved[260];
    if (!path || !FileResolvePath(resolved, path)) return nullptr;
    // The resolved path alone is the key: a sheet loaded earlier is returned even if format_class
    // or color_key differ this time.
    if (CSheet* found = Find(resolved)) return found;
    CSheet* s = make_sheet(this, [&](CSheet* x) { return x->CreateFromFile(path, format_class, color_key); });
    // Named only after a successful load, so Find cannot come upon a failed sheet.
    if (s) s->SetName(resolved);
    return s;
}

// The sheet gets no name, so each call makes a new one.
CSheet* CSheetMgr::CreateFromMemory(void* bytes, uint32_t size, uint32_t format_class, uint32_t color_key) {
    return make_sheet(this, [&](CSheet* x) { return x->CreateFromMemory(bytes, size, format_class, color_key); });
}

CSheet* CSheetMgr::CreateFromQIM(const char* path, const char* entry, uint32_t format_class) {
    char resolved[260];
    if (!path || !entry || !FileResolvePath(resolved, path)) return nullptr;
    char key[kObjectNameSize];
    // snprintf returns the length the full text needs. A key that does not fit is refused, since
    // two entries cut to the same text would be taken for one sheet. The entry is part of the key
    // because one file holds many images.
    if (std::snprintf(key, sizeof(key), "%s[%s]", resolved, entry) >= static_cast<int>(sizeof(key))) return nullptr;
    if (CSheet* found = Find(key)) return found;
    CSheet* s = make_sheet(this, [&](CSheet* x) { return x->CreateFromQIM(resolved, entry, format_class); });
    if (s) s->SetName(key);
    return s;
}

// Overwrites the pointer without deleting an earlier manager, so DeleteSheetMgr belongs between
// two calls.
bool CreateSheetMgr() {
    sheet_mgr = new (std::nothrow) CSheetMgr(engine_device());
    return sheet_mgr != nullptr;
}

// Also fine without a manager, as deleting null does nothing.
void DeleteSheetMgr() {
    delete sheet_mgr;
    sheet_mgr = nullptr;
}
