// Field information notices: the list, its rebuilds and the per-frame machine that inserts a requested notice.
#include "ui/notices/field_info.hpp"

#include "gfx/texture_pool.hpp"
#include "shell/common/frame_clock.hpp"

// Keeps a list of notices ordered by group and takes in one requested notice at a time. The
// request waits in the list record until the per-frame update works out its place, marks the
// notices it moves or pushes out, and rebuilds the list with it. Removals and insertions both go
// through rebuild, which closes gaps and shifts entries, so a pointer from the find calls holds
// only until the next rebuild.
FIELD_INFO_LIST field_info_list;
int32_t field_info_page = 0;
int32_t field_info_page_time = 0;
TEX_DATA* field_info_tex[4] = {};

namespace {

constexpr const char* kImages[4] = {"CID_INFO_PARA", "CID_INFO_STAT", "CID_INFO_SIREN", "CID_INFO_PARU"};
constexpr int32_t kPageTime = 2500, kPages = 3;
constexpr int32_t kStateIdle = 0, kStateWait = 10, kStateInsert = 20;
constexpr int32_t kBetween = 1, kAtEnd = 2;

// Smaller groups come first in the list: kinds 10 and 11 lead, 3 comes last, and kinds without a
// rule of their own fall into group 1.
int32_t group_of(int32_t kind) {
    if (kind == 10 || kind == 11) return 0;
    if (kind == 3) return 3;
    if (kind >= 4 && kind <= 9) return 2;
    return 1;
}
int32_t height_of(int32_t kind) {
    return kind == 10 || kind == 11 ? 52 : 26;
}

void clear_pages() {
    field_info_page = 0;
    field_info_page_time = 0;
}

// The live notices before the place, the new one (when given), the live ones from the place on.
void rebuild(int32_t place, const FIELD_NOTICE* added) {
    FIELD_INFO_LIST& l = field_info_list;
    // Built in a second array because an insertion writes ahead of the entry being read: a, b, c
    // with place 1 becomes a, new, b, c, and copying in place would overwrite b before it is
    // moved.
    l.work_count = 0;
    auto keep = [&](const FIELD_NOTICE& n) {
        if (n.in_use && !n.dropped && l.work_count < kFieldNotices) l.work[l.work_count++] = n;
    };
    for (int32_t i = 0; i < place && i < l.count; i++) keep(l.notice[i]);
    if (added) keep(*added);
    for (int32_t i = place; i < l.count; i++) keep(l.notice[i]);
    for (int32_t i = 0; i < l.work_count; i++) l.notice[i] = l.work[i];
    for (int32_t i = l.work_count; i < l.count; i++) l.notice[i] = FIELD_NOTICE{};
    l.count = l.work_count;
}

void page_tick() {
    field_info_page_time += frame_step();
    if (field_info_page_time < kPageTime) return;
    field_info_page_time = 0;
    field_info_page = (field_info_page + 1) % kPages;
}

} // namespace

void field_info_reset() {
    field_info_list = FIELD_INFO_LIST{};
    clear_pages();
}

void field_info_load() {
    field_info_reset();
    for (int32_t i = 0; i < 4; i++) {
        tex_release(field_info_tex[i]);
        field_info_tex[i] = tex_load(kImages[i]);
    }
}

void field_info_free() {
    for (TEX_DATA*& t : field_info_tex) {
        tex_release(t);
        t = nullptr;
    }
    field_info_list.count = 0;
    field_info_list.request = FIELD_NOTICE{};
    field_info_list.state = kStateIdle;
    clear_pages();
}

FIELD_NOTICE* field_info_find_kind(int32_t kind) {
    FIELD_INFO_LIST& l = field_info_list;
    for (int32_t i = 0; i < l.count; i++)
        if (l.notice[i].in_use && l.notice[i].kind == kind) return &l.notice[i];
    return nullptr;
}

// Only kinds 3 to 9 are matched by unit; another kind is passed over even if its unit_id is equal.
FIELD_NOTICE* field_info_find_unit(int32_t unit_id) {
    FIELD_INFO_LIST& l = field_info_list;
    for (int32_t i = 0; i < l.count; i++)
        if (l.notice[i].in_use && l.notice[i].kind >= 3 && l.notice[i].kind <= 9 && l.notice[i].unit_id == unit_id)
            return &l.notice[i];
    return nullptr;
}

FIELD_NOTICE* field_info_find(int32_t unit_id, int32_t kind) {
    FIELD_INFO_LIST& l = field_info_list;
    for (int32_t i = 0; i < l.count; i++)
        if (l.notice[i].in_use && l.notice[i].kind == kind && l.notice[i].unit_id == unit_id) return &l.notice[i];
    return nullptr;
}

void field_info_remove(FIELD_NOTICE* notice) {
    if (!notice) return;
    notice->in_use = 0;
    rebuild(field_info_list.count, nullptr);
}

void field_info_request(int32_t kind) {
    FIELD_NOTICE& r = field_info_list.request;
    // One request at a time: another made before the first is inserted, or while the list is full,
    // is ignored.
    if (r.in_use || field_info_list.count >= kFieldNotices) return;
    r = FIELD_NOTICE{};
    r.in_use = 1;
    r.kind = kind;
}

int32_t field_info_prepare() {
    FIELD_INFO_LIST& l = field_info_list;
    FIELD_NOTICE& r = l.request;
    if (!r.in_use) return 0;
    r.group = group_of(r.kind);
    r.height = height_of(r.kind);
    int32_t place = 0;
    // The last notice of the same or a smaller group decides, so equal groups keep their order of
    // arrival. With groups 0, 1, 2 in the list, a request of group 1 gets place 2 and the notice
    // of group 2 moves.
    for (int32_t i = 0; i < l.count; i++)
        if (l.notice[i].group <= r.group) place = i + 1;
    l.place = place;
    for (int32_t i = 0; i < l.count; i++) l.notice[i].moved = l.notice[i].dropped = 0;
    int32_t sum = r.height;
    for (int32_t i = place; i < l.count; i++) {
        sum += l.notice[i].height;
        l.notice[i].moved = 1;
        if (sum >= kFieldColumnHeight) l.notice[i].dropped = 1;
    }
    return place == l.count ? kAtEnd : kBetween;
}

void field_info_insert() {
    FIELD_INFO_LIST& l = field_info_list;
    // Worked out again, as the list may have changed since the idle call that saw the request.
    if (field_info_prepare() == 0) return;
    const FIELD_NOTICE added = l.request;
    rebuild(l.place, &added);
    l.request = FIELD_NOTICE{};
}

void field_info_update() {
    FIELD_INFO_LIST& l = field_info_list;
    field_info_probe_all();
    // An insertion between notices changes the list on the third call (idle, wait, insert), one at
    // the end on the second. Pages turn only in idle calls, so they stand still meanwhile.
    switch (l.state) {
    case kStateIdle: {
        const int32_t at = field_info_prepare();
        if (at == kBetween) l.state = kStateWait;
        if (at == kAtEnd) l.state = kStateInsert;
        page_tick();
        break;
    }
    case kStateWait:
        l.state = kStateInsert;
        break;
    case kStateInsert:
        field_info_insert();
        l.state = kStateIdle;
        break;
    default:
        l.state = kStateIdle;
        break;
    }
}
