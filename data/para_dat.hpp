// The master parameter data PARA_DAT: loaded once at boot, kept for the whole run and read in place. Every
// accessor returns a pointer into the loaded image (never a copy), or null / 0 for a record that is not there.
#pragma once
#include <cstdint>

constexpr const char* kParaDatLabel = "DID_VB_PARA_DAT";
constexpr int32_t kSkillIdMax = 2030;
constexpr int32_t kHissatsuBase = 16384;
constexpr int32_t kItemNone = 2399;

// Clears the save buffer, fetches DID_VB_PARA_DAT, checks and binds its tables and derives the listed flags.
// A missing or damaged resource is refused with a log line; the tables then stay empty.
void para_dat_load();
// Binds an image the caller keeps alive for as long as the tables are used (the loader's fetch, or a test's
// image); checks it first and writes the derived fields into it. False (tables empty) when the check fails.
bool para_dat_bind(uint8_t* data, uint32_t size);
void para_dat_unbind();
bool para_dat_loaded();
// Record count of directory pair k (0 when not loaded).
uint32_t para_count(uint32_t k);

const uint8_t* skl_data_get(int32_t id);
const uint8_t* kind_data_at(int32_t kind);
const uint8_t* kind_data_get(int32_t kind);
const uint8_t* kind_tmpl_get(int32_t kind);
const char* kind_alias_entry(int32_t kind, int32_t n);
uint32_t kind_serifu_set(int32_t kind);
const char* serifu_line(uint32_t set, int32_t n);
const uint8_t* item_data_get(int32_t id);
const char* item_data_name(int32_t id);
const char* item_data_desc(int32_t id);
int32_t item_find_by_name(const char* text);
int32_t skl_find_by_name(const char* text);
const uint8_t* list_data_find(const char* name);
// The entry count of a list (clamped to its 1,024 places) and entry i, 0 outside.
int32_t list_data_count(const uint8_t* list);
uint16_t list_data_id(const uint8_t* list, int32_t i);
// Word w (0-2) of the 16-byte row of entry i (recipe books), 0 outside.
uint32_t list_data_row(const uint8_t* list, int32_t i, int32_t w);
const uint8_t* kind_group_find(int32_t kind);
const uint8_t* zukan_data_get(int32_t i);
const uint8_t* map_para2_get(int32_t i);
const uint8_t* skill_learn_get(int32_t i);
const uint8_t* map_para_get(int32_t i);
const uint8_t* stage_para_get(int32_t i);
const uint8_t* quest_para_get(int32_t i);
const uint8_t* pick20_get(int32_t i);
int32_t map_para_kind(int32_t i);
int32_t map_para_layer(int32_t i, int32_t k);
int32_t stage_map_id(int32_t i);
const uint8_t* stage_para_body(int32_t i);
int32_t pick20_value(int32_t i, int32_t n);

// Image labels of unit kinds, all in one shared 256-byte buffer that the next call overwrites.
int32_t kind_id_fwd(int32_t kind);
const char* chr_cid_z_sd(int32_t kind);
const char* chr_cid_zk_sd(int32_t kind);
const char* chr_cid_nora(int32_t kind);
const char* chr_cid_sd(int32_t kind);
const char* chr_cid_serifu(int32_t kind);
const char* chr_cid_talk(int32_t kind);
const char* chr_cid_sd_a_cur();
const char* chr_cid_sd_a_k_cur();
const char* chr_cid_sd_b_cur();
const char* chr_cid_sd_b_k_cur();
const char* chr_cid_face(int32_t character_id);
// The image label stem of a kind 0-1497 (an empty text outside).
const char* kind_base_name(int32_t kind);
