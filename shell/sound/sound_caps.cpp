// The sound device's part of the environment report and of the engine log. The mix is done in software, so the
// hardware-buffer items report none.
#include <cstdio>
#include <cstring>

#include "shell/common/log.hpp"
#include "shell/sound/game_sound.hpp"

namespace {

// Builds the sound device's section as an array of text lines and sends it to one of two places:
// the open report file, with CR LF after each line, or the engine log. Both routes fetch the
// device facts, let caps_lines fill a local array and print just the entries marked shown. The
// file route first prints whether the library is ready and stops after a failure line when the
// device is not, while the log route goes straight to the query.
struct CapsLine {
    bool shown;
    char text[160];
};

// The report's items in their order: the flags that are set, then the numbers.
int caps_lines(const plat::AudioCaps& c, CapsLine* out) {
    // Each helper fills entry n and moves on, so the order of the calls is the order of the
    // report. Hidden flags take an entry too: 22 are filled on every call, and the caller's array
    // needs room for all of them.
    int n = 0;
    auto flag = [&](bool set, const char* text) {
        out[n].shown = set;
        std::snprintf(out[n].text, sizeof(out[n].text), "%s", text);
        n++;
    };
    auto num = [&](const char* format, double v) {
        out[n].shown = true;
        std::snprintf(out[n].text, sizeof(out[n].text), format, v);
        n++;
    };
    auto count = [&](const char* format, unsigned v) {
        out[n].shown = true;
        std::snprintf(out[n].text, sizeof(out[n].text), format, v);
        n++;
    };
    flag(false, "・Microsoftでテストされ、認定されている");
    flag(false, "・エミュレーションドライバで動作している");
    flag(c.bits == 16, "・16ビットのプライマリバッファに対応");
    flag(c.bits == 8, "・8ビットのプライマリバッファに対応");
    flag(c.channels == 1, "・モノラルのプライマリバッファに対応");
    flag(c.channels == 2, "・ステレオのプライマリバッファに対応");
    flag(false, "・16ビットのハードウェアセカンダリバッファに対応");
    flag(false, "・8ビットのハードウェアセカンダリバッファに対応");
    flag(false, "・モノラルのハードウェアセカンダリバッファに対応");
    flag(false, "・ステレオのハードウェアセカンダリバッファに対応");
    // The divisor is 1024, not 1000, so the two rates print as 0.977 and 187.500.
    num("最小セカンダリサンプリングレート [%.3fkHz] ", 1000 / 1024.0);
    num("最大セカンダリサンプリングレート [%.3fkHz] ", 192000 / 1024.0);
    count("最大ハードウェアミキシングバッファ数 [%u] ", 0);
    count("最大スタティックバッファ数 [%u] ", 0);
    count("最大ストリーミングバッファ数 [%u] ", 0);
    count("最大3Dバッファ数 [%u] ", 0);
    count("最大3Dスタティックバッファ数 [%u] ", 0);
    count("最大3Dストリーミングバッファ数 [%u] ", 0);
    num("ハードウェアメモリ [%.3fKB] ", 0.0);
    num("空きハードウェアメモリ [%.3fKB] ", 0.0);
    count("ハードウェアバッファへの転送速度 [%uKB/s] ", 0);
    count("ソフトウェアミキシングの必要なプロセッサ時間 [%u%%]", 0);
    return n;
}

// Must stay at or above the number of entries caps_lines fills, since that function is not told
// the array's size.
constexpr int kMaxLines = 32;

void write_line(plat::File* file, const char* text) {
    file->write(text, std::strlen(text));
    file->write("\r\n", 2);
}

} // namespace

void GameSound::CheckCaps(plat::File* file) {
    char line[256];
    std::snprintf(line, sizeof(line), "■ DirectSoundデバイスの性能をチェック %d", sound_library_ready() ? 1 : 0);
    write_line(file, line);
    if (!sound_device_ready()) return write_line(file, "初期化に失敗しています");
    plat::AudioCaps caps;
    if (!plat::audio_caps(&caps)) return write_line(file, "取得に失敗しました");
    CapsLine lines[kMaxLines];
    int n = caps_lines(caps, lines);
    for (int i = 0; i < n; i++) {
        if (lines[i].shown) write_line(file, lines[i].text);
    }
}

void GameSound::LogCaps() {
    LogBold("　■ DirectSoundデバイスの性能をチェック");
    plat::AudioCaps caps;
    if (!plat::audio_caps(&caps)) return LogRed("取得に失敗しました");
    CapsLine lines[kMaxLines];
    int n = caps_lines(caps, lines);
    for (int i = 0; i < n; i++) {
        if (lines[i].shown) LogPrintf("　　%s", lines[i].text);
    }
}
