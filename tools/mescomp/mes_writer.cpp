/*
 * Lays out a message file in one byte vector. The header, line offsets and script table are sized
 * first from the line total, then each script's name and lines are appended as zero-terminated
 * strings while their positions go back into the tables.
 */
#include "mes_writer.hpp"

#include "platform/bytes.hpp"
#include "ui/event/mes_file_layout.hpp"

std::vector<uint8_t> mes_file_write(const std::vector<SourceScript>& scripts) {
    uint32_t lines = 0;
    for (const SourceScript& s : scripts) lines += static_cast<uint32_t>(s.lines.size());
    const uint32_t table = MESF::OFF_LINES + MESF::LINE_ENTRY_SIZE * lines;
    std::vector<uint8_t> b(table + MESS::SIZE * scripts.size(), 0);
    plat::wr_u32(b.data(), MESF::OFF_MAGIC, MESF::MAGIC);
    plat::wr_u32(b.data(), MESF::OFF_SCRIPT_COUNT, static_cast<uint32_t>(scripts.size()));
    plat::wr_u32(b.data(), MESF::OFF_LINE_COUNT, lines);
    plat::wr_u32(b.data(), MESF::OFF_SCRIPT_TABLE, table);
    auto text = [&b](const std::string& t) {
        const auto at = static_cast<uint32_t>(b.size());
        b.insert(b.end(), t.begin(), t.end());
        b.push_back(0);
        return at;
    };
    uint32_t line = 0;
    for (size_t i = 0; i < scripts.size(); i++) {
        const uint32_t e = table + MESS::SIZE * static_cast<uint32_t>(i);
        plat::wr_u32(b.data(), e + MESS::OFF_FIRST_LINE, line);
        plat::wr_u32(b.data(), e + MESS::OFF_LINE_COUNT, static_cast<uint32_t>(scripts[i].lines.size()));
        // The offset is taken before wr_u32 is called, because appending may move the buffer and
        // leave an earlier b.data() dangling.
        const uint32_t name = text(scripts[i].name);
        plat::wr_u32(b.data(), e + MESS::OFF_NAME, name);
        for (const SourceLine& l : scripts[i].lines) {
            const uint32_t at = text(l.text);
            plat::wr_u32(b.data(), MESF::OFF_LINES + MESF::LINE_ENTRY_SIZE * line++, at);
        }
    }
    return b;
}
