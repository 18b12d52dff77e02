/*
 * Draws a dialog's controls with Dear ImGui and feeds what the user does back into the Modal. Each
 * frame draw_controls() walks the controls in order, writes changed values straight into them and
 * collects the ids to report, then sends those as commands once the walk is over. Keyboard focus
 * belongs to the Modal; hand_on_focus() passes it on to ImGui only when a key has moved it. The
 * font for all this is prepared by add_dialog_font(), which looks the file up once and builds the
 * atlas itself.
 */
#include "platform/dialog/draw.hpp"

#include <cstdio>
#include <fontconfig/fontconfig.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <string>
#include <vector>

#include "platform/text.hpp"

namespace plat::dlg {
namespace {

// The icon fills a square of side `size` whose top left corner is `p`, in screen pixels. A number
// that matches no case draws nothing.
void draw_icon(ImDrawList* dl, ImVec2 p, float size, int icon) {
    ImVec2 c(p.x + size / 2, p.y + size / 2);
    float r = size / 2;
    const ImU32 white = IM_COL32(255, 255, 255, 255);
    if (icon == kIconProgram) { // a shield with a star
        dl->AddRectFilled(p, ImVec2(p.x + size, p.y + size * 0.6f), IM_COL32(40, 70, 160, 255), 3);
        dl->AddTriangleFilled(ImVec2(p.x, p.y + size * 0.6f), ImVec2(p.x + size, p.y + size * 0.6f),
                              ImVec2(c.x, p.y + size), IM_COL32(40, 70, 160, 255));
        dl->AddNgonFilled(ImVec2(c.x, p.y + size * 0.4f), r * 0.45f, IM_COL32(250, 210, 60, 255), 5);
        return;
    }
    switch (static_cast<BoxIcon>(icon)) {
    case BoxIcon::hand:
        dl->AddCircleFilled(c, r, IM_COL32(200, 30, 30, 255));
        dl->AddLine(ImVec2(c.x - r / 2, c.y - r / 2), ImVec2(c.x + r / 2, c.y + r / 2), white, 3);
        dl->AddLine(ImVec2(c.x + r / 2, c.y - r / 2), ImVec2(c.x - r / 2, c.y + r / 2), white, 3);
        break;
    case BoxIcon::exclamation:
        dl->AddTriangleFilled(ImVec2(c.x, p.y), ImVec2(p.x + size, p.y + size), ImVec2(p.x, p.y + size),
                              IM_COL32(240, 190, 20, 255));
        dl->AddLine(ImVec2(c.x, p.y + size * 0.3f), ImVec2(c.x, p.y + size * 0.7f), IM_COL32(0, 0, 0, 255), 3);
        dl->AddCircleFilled(ImVec2(c.x, p.y + size * 0.85f), 2, IM_COL32(0, 0, 0, 255));
        break;
    case BoxIcon::information:
        dl->AddCircleFilled(c, r, IM_COL32(30, 90, 200, 255));
        dl->AddCircleFilled(ImVec2(c.x, p.y + size * 0.27f), 2.5f, white);
        dl->AddLine(ImVec2(c.x, p.y + size * 0.42f), ImVec2(c.x, p.y + size * 0.78f), white, 3);
        break;
    case BoxIcon::none:
        break;
    }
}

void draw_group(ImDrawList* dl, ImVec2 p0, ImVec2 p1, const std::string& label) {
    // The frame's top edge is lowered by half a line, so that it runs through the middle of the
    // label.
    float half = ImGui::GetFontSize() / 2;
    ImU32 line = ImGui::GetColorU32(ImGuiCol_Border);
    dl->AddRect(ImVec2(p0.x, p0.y + half), p1, line);
    if (label.empty()) return;
    ImVec2 t(p0.x + 8, p0.y);
    ImVec2 size = ImGui::CalcTextSize(label.c_str());
    // A patch in the window's colour hides the frame behind the label, with 2 pixels to spare on
    // either side; it has to come after the frame and before the text.
    dl->AddRectFilled(ImVec2(t.x - 2, t.y), ImVec2(t.x + size.x + 2, t.y + size.y),
                      ImGui::GetColorU32(ImGuiCol_WindowBg));
    dl->AddText(t, ImGui::GetColorU32(ImGuiCol_Text), label.c_str());
}

// The rows of an open combo or list; true when one was chosen.
bool choose_row(Control& c) {
    bool chosen = false;
    for (size_t r = 0; r < c.items.size(); r++) {
        // The row number serves as ImGui's id, so two rows with the same text stay distinct.
        ImGui::PushID(static_cast<int>(r));
        // Selectable also reports a click on the row already chosen, so choosing the same row
        // again still counts and raises the command.
        if (ImGui::Selectable(cp932_to_utf8(c.items[r]).c_str(), c.value == static_cast<int>(r))) {
            c.value = static_cast<int>(r);
            chosen = true;
        }
        ImGui::PopID();
    }
    return chosen;
}

bool types_itself(const Control& c) {
    return c.kind == Ctl::edit || c.kind == Ctl::number;
}

// When a key has moved the dialog's focus since the last frame, a field that takes typing gets ImGui's keyboard
// focus, and a field being typed in that lost the focus lets go of the keys. True when `c` is to take it now.
bool hand_on_focus(Modal& m) {
    // The last count seen is kept in the window's own ImGui storage. It starts at 0, as the
    // Modal's count does, so a newly opened dialog moves no focus.
    ImGuiStorage* st = ImGui::GetStateStorage();
    ImGuiID key = ImGui::GetID("##focus_moves");
    if (st->GetInt(key, 0) == m.focus_moves()) return false;
    // Storing the count first makes the handover happen once per move; repeated each frame, it
    // would keep pulling the focus back to the field.
    st->SetInt(key, m.focus_moves());
    const int f = m.focus();
    if (f >= 0 && types_itself(m.dialog().controls[f])) return true;
    if (ImGui::GetActiveID() != 0) ImGui::ClearActiveID();
    return false;
}

} // namespace

void draw_controls(Modal& m, float unit) {
    Dialog& d = m.dialog();
    // Ids wait here until the loop is done, because a handler may change the list of controls
    // while `c` still refers into it.
    std::vector<int> fired;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    ImVec2 origin = ImGui::GetWindowPos();
    // A click gives the control under it the focus (a click into an open drop-down list is not the window's).
    const bool clicked = ImGui::IsMouseClicked(ImGuiMouseButton_Left) && ImGui::IsWindowHovered();
    const ImVec2 mouse = ImGui::GetMousePos();
    const bool typing_focus = hand_on_focus(m);
    for (size_t i = 0; i < d.controls.size(); i++) {
        Control& c = d.controls[i];
        // Dialog units become pixels here: with a unit of 2, a control at x 36 starts 72 pixels
        // in. `pos` is relative to the window, as SetCursorPos wants it, while `abs` is on the
        // screen, as the mouse and the draw list need.
        ImVec2 pos(c.x * unit, c.y * unit), size(c.w * unit, c.h * unit);
        ImVec2 abs(origin.x + pos.x, origin.y + pos.y);
        if (clicked && c.enabled && c.kind != Ctl::text && c.kind != Ctl::group && c.kind != Ctl::icon &&
            mouse.x >= abs.x && mouse.x < abs.x + size.x && mouse.y >= abs.y && mouse.y < abs.y + size.y)
            m.set_focus(static_cast<int>(i));
        const bool focused = m.focus() == static_cast<int>(i);
        std::string label = cp932_to_utf8(c.label);
        ImGui::PushID(static_cast<int>(i));
        ImGui::SetCursorPos(pos);
        ImGui::BeginDisabled(!c.enabled);
        if (focused && typing_focus) ImGui::SetKeyboardFocusHere();
        if (size.x > 0 && c.kind != Ctl::button && c.kind != Ctl::list) ImGui::SetNextItemWidth(size.x);
        switch (c.kind) {
        case Ctl::text:
            if (size.x > 0) ImGui::PushTextWrapPos(pos.x + size.x);
            ImGui::TextUnformatted(label.c_str());
            if (size.x > 0) ImGui::PopTextWrapPos();
            break;
        case Ctl::group:
            draw_group(dl, abs, ImVec2(abs.x + size.x, abs.y + size.y), label);
            break;
        case Ctl::check: {
            bool on = c.value != 0;
            if (ImGui::Checkbox(label.c_str(), &on)) {
                c.value = on;
                fired.push_back(c.id);
            }
            break;
        }
        case Ctl::radio:
            // A click on the radio already chosen is ignored, so a command means that the choice
            // has changed.
            if (ImGui::RadioButton(label.c_str(), c.value != 0) && c.value == 0) {
                for (Control& o : d.controls)
                    if (o.kind == Ctl::radio && o.group == c.group) o.value = 0;
                c.value = 1;
                fired.push_back(c.id);
            }
            break;
        case Ctl::button: {
            if (c.is_default) ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 2.0f);
            if (ImGui::Button(label.c_str(), size)) fired.push_back(c.id);
            if (c.is_default) ImGui::PopStyleVar();
            break;
        }
        case Ctl::track: {
            int v = c.value;
            // ImGui lets a slider's value be typed in after Ctrl+click, which can leave the range,
            // hence the bounding below.
            if (ImGui::SliderInt("##track", &v, c.lo, c.hi, "%d") && v != c.value) {
                c.value = v < c.lo ? c.lo : v > c.hi ? c.hi : v;
                fired.push_back(c.id);
            }
            break;
        }
        case Ctl::edit: {
            std::string utf8 = cp932_to_utf8(c.text);
            // A CP932 byte grows to at most 3 bytes of UTF-8 (a half-width kana does), so a limit
            // of 1023 needs 3069 bytes and one for the closing zero.
            std::vector<char> buf(c.limit * 3 + 1, 0);
            utf8.copy(buf.data(), buf.size() - 1);
            if (ImGui::InputText("##edit", buf.data(), buf.size())) {
                // The buffer has room for 3069 ASCII letters, so the limit is applied again in
                // CP932 bytes after converting back.
                c.text = cp932_cut(utf8_to_cp932(buf.data()), c.limit);
                fired.push_back(c.id);
            }
            break;
        }
        case Ctl::number: {
            int v = c.value;
            if (ImGui::InputInt("##number", &v) && v != c.value) {
                // With a range of 0 to 10, typing 50 stores 10. The command is sent even if 10 was
                // the value before, since the test above looks at the number typed.
                c.value = v < c.lo ? c.lo : v > c.hi ? c.hi : v;
                fired.push_back(c.id);
            }
            break;
        }
        case Ctl::combo: {
            // A value of -1 or one past the last row shows an empty preview instead of reading
            // outside the items.
            std::string preview =
                c.value >= 0 && static_cast<size_t>(c.value) < c.items.size() ? cp932_to_utf8(c.items[c.value]) : "";
            if (ImGui::BeginCombo("##combo", preview.c_str())) {
                if (choose_row(c)) fired.push_back(c.id);
                ImGui::EndCombo();
            }
            break;
        }
        case Ctl::list:
            if (ImGui::BeginListBox("##list", size)) {
                if (choose_row(c)) fired.push_back(c.id);
                ImGui::EndListBox();
            }
            break;
        case Ctl::icon:
            // An icon without a width is drawn 32 pixels wide, whatever the unit.
            draw_icon(dl, abs, size.x > 0 ? size.x : 32, c.value);
            break;
        }
        ImGui::EndDisabled();
        ImGui::PopID();
        // The focus frame lies 2 pixels outside the control and is drawn after it.
        if (focused) {
            ImVec2 a(abs.x - 2, abs.y - 2), b(abs.x + size.x + 2, abs.y + size.y + 2);
            dl->AddRect(a, b, ImGui::GetColorU32(ImGuiCol_NavHighlight), 0, 0, 1.5f);
        }
    }
    // Commands go out in the order of the controls. Once one of them ends the dialog,
    // Modal::command() ignores the rest.
    for (int id : fired) m.command(id);
}

namespace {

std::string gothic_font_file() {
    // The search runs on the first call only; its result, even an empty one, is kept, so the
    // warning below appears at most once.
    static const std::string file = [] {
        std::string found;
        if (!FcInit()) return found;
        FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>("IPAGothic:lang=ja"));
        // Fontconfig expects both substitutions to be made on a pattern before it is matched.
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult res;
        FcPattern* match = FcFontMatch(nullptr, pat, &res);
        FcChar8* path = nullptr;
        // `path` points into `match`, so the name is copied before the pattern is destroyed.
        // Fontconfig returns its nearest match, which need not be the family asked for.
        if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
            found = reinterpret_cast<const char*>(path);
        if (match) FcPatternDestroy(match);
        FcPatternDestroy(pat);
        if (found.empty()) std::fprintf(stderr, "dialogs: no Gothic font found; Japanese texts will not show\n");
        return found;
    }();
    return file;
}

} // namespace

void add_dialog_font(ImFontAtlas* atlas, const Dialog& d, float pixels, bool own_texts_only) {
    std::string file = gothic_font_file();
    if (file.empty()) {
        atlas->AddFontDefault();
        atlas->Build();
        return;
    }
    ImFontGlyphRangesBuilder b;
    // Texts typed into a dialog may hold any Japanese character; a fixed strip of labels needs its own alone, and
    // rasterising thousands of glyphs would hold up the game's first frame.
    b.AddRanges(own_texts_only ? atlas->GetGlyphRangesDefault() : atlas->GetGlyphRangesJapanese());
    // Adding the dialog's own texts covers characters outside the base ranges; AddText takes
    // UTF-8, hence the conversion.
    auto add = [&](const std::string& cp932) { b.AddText(cp932_to_utf8(cp932).c_str()); };
    add(d.caption);
    for (const Control& c : d.controls) {
        add(c.label);
        add(c.text);
        for (const std::string& r : c.items) add(r);
    }
    ImVector<ImWchar> ranges;
    b.BuildRanges(&ranges);
    ImFontConfig cfg;
    // Without oversampling and with whole-pixel advances, glyphs stay crisp and take less room in
    // the texture, which matters with the full Japanese ranges.
    cfg.OversampleH = 1;
    cfg.OversampleV = 1;
    cfg.PixelSnapH = true;
    if (!atlas->AddFontFromFileTTF(file.c_str(), pixels, &cfg, ranges.Data)) atlas->AddFontDefault();
    // The ranges live only until the atlas is built, so it is built now and forgets them.
    atlas->Build();
    for (ImFontConfig& c : atlas->ConfigData) c.GlyphRanges = nullptr;
}

} // namespace plat::dlg
