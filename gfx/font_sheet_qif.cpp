// Font sheets loaded from QIF files: every count, index entry and record is checked against the file before
// anything is taken from it, and sheet names are kept inside the folder they are looked up in.
#include <cstdio>
#include <cstring>

#include "gfx/ascii_case.hpp"
#include "gfx/critical_section.hpp"
#include "gfx/engine_managers.hpp"
#include "gfx/font_sheet.hpp"
#include "gfx/texture.hpp"
#include "platform/bytes.hpp"
#include "shell/common/engine_files.hpp"
#include "shell/common/log.hpp"
#include "shell/common/memory.hpp"

namespace {

struct QifHead {
    uint32_t font_size, sheet_count, sheet_width, sheet_height, glyph_count;
    uint64_t records_at;
};

// The sheet name at i, made into a string (32 characters at most).
void sheet_name(const uint8_t* bytes, uint32_t i, char (&name)[QIF_SHEET_NAME_SIZE + 1]) {
    std::memcpy(name, bytes + OFF_QIF_SHEET_NAMES + i * QIF_SHEET_NAME_SIZE, QIF_SHEET_NAME_SIZE);
    name[QIF_SHEET_NAME_SIZE] = '\0';
}

// A name that, put before the extension, could reach outside the folder it is looked up in.
bool leaves_folder(const char* name) {
    return std::strchr(name, '/') || std::strchr(name, '\\') || std::strchr(name, ':') || std::strstr(name, "..");
}

// What is wrong with the file, or null when it can be taken as it stands.
const char* qif_damage(const uint8_t* bytes, uint32_t size, const char* source, QifHead* h) {
    char magic[4] = {};
    if (size >= 4) std::memcpy(magic, bytes + OFF_QIF_MAGIC, 4);
    if (size < OFF_QIF_INDEX || magic[3] != '\0' || !ascii_equals_nocase(magic, "QIF")) return "QIF ではありません";
    *h = QifHead{plat::rd_u8(bytes, OFF_QIF_FONT_SIZE),    plat::rd_u8(bytes, OFF_QIF_SHEET_COUNT),
                 plat::rd_u16(bytes, OFF_QIF_SHEET_WIDTH), plat::rd_u16(bytes, OFF_QIF_SHEET_HEIGHT),
                 plat::rd_u16(bytes, OFF_QIF_GLYPH_COUNT), 0};
    if (size < OFF_QIF_SHEET_NAMES) return "グリフ索引が途中で切れています";
    if (h->sheet_count < 1 || h->sheet_count > FONT_SHEET_MAX) return "シート数が範囲外です";
    h->records_at = OFF_QIF_SHEET_NAMES + uint64_t{h->sheet_count} * QIF_SHEET_NAME_SIZE;
    if (size < h->records_at) return "シート名が途中で切れています";
    if (size < h->records_at + uint64_t{h->glyph_count} * GLYPH_RECORD_SIZE) return "グリフ記録が途中で切れています";
    for (uint32_t i = 0; i < GLYPH_SLOT_COUNT; ++i) {
        const uint16_t n = plat::rd_u16(bytes, OFF_QIF_INDEX + i * 2);
        if (n != GLYPH_NONE && n >= h->glyph_count) return "グリフ索引が記録の外を指しています";
    }
    for (uint32_t i = 0; i < h->glyph_count; ++i) {
        const uint8_t sheet = plat::rd_u8(bytes, h->records_at + i * GLYPH_RECORD_SIZE + OFF_GLYPH_SHEET);
        if (sheet != GLYPH_NO_SHEET && sheet >= h->sheet_count) return "グリフ記録のシート番号が範囲外です";
    }
    if (source && source[0] == '.')
        for (uint32_t i = 0; i < h->sheet_count; ++i) {
            char name[QIF_SHEET_NAME_SIZE + 1];
            sheet_name(bytes, i, name);
            if (leaves_folder(name)) return "シート名がフォルダの外を指しています";
        }
    return nullptr;
}

CTexture* load_sheet(const char* name, const char* source, uint32_t format_class) {
    if (!texture_mgr) return nullptr;
    CSectionLock guard(texture_lock);
    if (source[0] != '.') return texture_mgr->CreateFromQIM(source, name, format_class);
    char path[260];
    if (std::snprintf(path, sizeof(path), "%s%s", name, source) >= static_cast<int>(sizeof(path))) return nullptr;
    return texture_mgr->CreateFromFile(path, format_class, 0);
}

} // namespace

bool CBaseFontSheet::LoadFromFile(const char* path, const char* source, uint32_t format_class) {
    uint8_t* bytes = nullptr;
    uint32_t size = 0;
    if (!path || !FileLoad(path, &bytes, &size)) return false;
    const bool ok = LoadQif(bytes, size, source, format_class);
    EngineFree(bytes);
    return ok;
}

bool CBaseFontSheet::LoadQif(const uint8_t* bytes, uint32_t size, const char* source, uint32_t format_class) {
    QifHead h{};
    if (const char* damage = bytes ? qif_damage(bytes, size, source, &h) : "QIF ではありません") {
        LogRed("フォントシートのファイルが壊れています [ %s ]", damage);
        LogBreak();
        return false;
    }
    empty();
    fontSize = h.font_size;
    glyphCount = h.glyph_count;
    sheetCount = h.sheet_count;
    sheetWidth = h.sheet_width;
    sheetHeight = h.sheet_height;
    for (uint32_t i = 0; i < sheetCount; ++i) {
        char name[QIF_SHEET_NAME_SIZE + 1];
        sheet_name(bytes, i, name);
        if (!source) continue;
        LogPrintf("　");
        sheets[i] = load_sheet(name, source, format_class); // a sheet that does not load stays null
    }
    for (uint32_t i = 0; i < GLYPH_SLOT_COUNT; ++i) glyphIndex[i] = plat::rd_u16(bytes, OFF_QIF_INDEX + i * 2);
    records = static_cast<uint8_t*>(EngineAlloc(glyphCount * GLYPH_RECORD_SIZE));
    if (!records) {
        empty();
        return false;
    }
    std::memcpy(records, bytes + h.records_at, glyphCount * GLYPH_RECORD_SIZE);
    return true;
}
