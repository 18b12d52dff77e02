// The castle screen as a player works it, the whole program's frame each time: opened from the field's system bar,
// a room kit bought onto the grid and demolished again, a unit seated in a room, a companion hired at the tavern,
// the tabs switched with their music, the refusal to leave with a room set aside and a load that sets nothing aside,
// and the special drop item's event.
#include "data/chr_para_layout.hpp"
#include "shell/main/ingame.hpp"
#include "shell/sound/sound.hpp"
#include "shell/sound/sound_tables.hpp"
#include "siro_world.hpp"

namespace sortie_test {
namespace {

TEST_F(SiroScreen, AKitBoughtOntoTheGridAndDemolished) {
    into_castle(kSiroTabMake, 20000);
    ASSERT_EQ(siro_make.types[0], 1); // YUKI_MAX heads the palette
    const int32_t rooms = siro_room_list_count();
    // The third YUKI_MAX (the default layout holds two) onto cell (4, 3).
    drag(1042, palette_y(1), room_x(4, 2), room_y(3, 3));
    ASSERT_EQ(siro_room_list_count(), rooms + 1);
    EXPECT_EQ(room(rooms), (std::array<int, 4>{0, 4, 3, 1}));
    EXPECT_EQ(gold(), 20000 - 10000);
    EXPECT_EQ(siro_room_count(1), 3);

    // A kit let go beside the grid goes back; one that does not fit is refused, the gold untouched.
    drag(1042, palette_y(1), 900, 650);
    drag(1042, palette_y(1), room_x(0, 2), room_y(0, 3));
    EXPECT_EQ(siro_room_list_count(), rooms + 1);
    EXPECT_EQ(gold(), 10000);

    // Lifted from the grid onto the delete board and answered "はい": it is gone, with what it left found.
    drag(cell_cx(4), cell_cy(4), 76, 438);
    answer_yes(true);
    ASSERT_TRUE(run_until([] { return siro_make.state == kMakeDeleteFound; }, 5));
    frame(KEY_ENTER);
    EXPECT_EQ(siro_make.state, kMakeIdle);
    EXPECT_EQ(siro_room_count(1), 2);
    for (int32_t i = 0; i < siro_room_list_count(); i++) EXPECT_NE(room(i), (std::array<int, 4>{0, 4, 3, 1}));
    EXPECT_EQ(siro_room_list_count(), rooms);

    // "いいえ" writes the room back where it stood.
    drag(cell_cx(2), cell_cy(3), 76, 438); // the tavern room
    answer_yes(false);
    frame();
    EXPECT_EQ(siro_make.state, kMakeIdle);
    EXPECT_EQ(siro_room_count(10), 1);
    EXPECT_GE(siro_room_at(2, 3), 0);
}

TEST_F(SiroScreen, ARoomSetAsideKeepsTheCastleOpenUntilItIsPlacedAgain) {
    into_castle(kSiroTabMake, 0);
    const int32_t rooms = siro_room_list_count();
    // The tavern room onto the set-aside board.
    drag(cell_cx(2), cell_cy(3), 76, 530);
    ASSERT_EQ(siro_aside_active, 1);
    EXPECT_EQ(siro_room_count(10), 1); // still counted
    EXPECT_EQ(siro_room_list_count(), rooms - 1);
    // Leaving, by the bar or by cancel, or another tab, is refused with a pop-up.
    tap(main_test::sysbar_x(1), main_test::kSysbarY); // the field's button
    EXPECT_EQ(siro_state, kSiroRefuseShown);
    frame(KEY_ENTER);
    EXPECT_EQ(siro_state, kSiroIdle);
    point(640, 650); // off every button and board
    frame(KEY_ESC);
    frame();
    EXPECT_EQ(siro_state, kSiroRefuseShown);
    EXPECT_EQ(main_mode_req, -1);
    frame(KEY_ENTER);
    ASSERT_EQ(main_mode_cur, MAIN_MODE_SIRO);
    ASSERT_EQ(siro_aside_active, 1);
    tap(kComSakaba, kComY);
    EXPECT_EQ(siro_tab, kSiroTabMake);
    frame(KEY_ENTER);
    // Taken back from its board onto free cells of the grid, at no cost.
    drag(76, 530, room_x(4, 2), room_y(3, 2));
    EXPECT_EQ(siro_aside_active, 0);
    EXPECT_EQ(room(siro_room_list_count() - 1), (std::array<int, 4>{0, 4, 3, 10}));
    EXPECT_EQ(gold(), 0);
}

TEST_F(SiroScreen, AGameLoadedHasNothingSetAside) {
    into_castle(kSiroTabMake, 0);
    drag(cell_cx(2), cell_cy(3), 76, 530); // the tavern room set aside
    ASSERT_EQ(siro_aside_active, 1);
    // The book loaded again, as the camp menu's restart loads it: the room stands where the save has it, once.
    ingame_req_reset();
    ASSERT_TRUE(run_until([] { return ingame_state == kInGameMain && main_mode_cur == MAIN_MODE_FIELD && settled(); }));
    EXPECT_EQ(siro_aside_active, 0);
    EXPECT_EQ(siro_room_count(10), 1);
    EXPECT_GE(siro_room_at(2, 3), 0);
}

TEST_F(SiroScreen, AUnitSeatedInARoomAndTheTabsSwitched) {
    new_field();
    std::vector<int32_t> ids = companions(1);
    castle_rooms_set(18, 1); // one ROOM_GOLD: seat 0 of category 2
    for (int32_t e : {kEventUnlockCastle, kMakeSeen, kSakabaIntro}) sys_para[SP::OFF_EVENT_SEEN + e] = 1;
    open_castle(kSiroTabMake);
    plat::wr_u32(sys_para, SP::OFF_MUSIC_FIELD, 6);
    plat::wr_u32(sys_para, SP::OFF_MUSIC_SCREEN, 5);
    tap(kComChr, kComY);
    ASSERT_EQ(siro_tab, kSiroTabChr);
    EXPECT_STREQ(bgm_last_name, bgm_track_file[6]); // a tab plays the field's track
    EXPECT_EQ(siro_chr_cat, 2);
    EXPECT_TRUE(go_win.open);
    // The companion's row dragged onto the first seat.
    int32_t row = 0;
    while (row < go_win_count() && go_win_id_at(go_win_first() + row) != ids[0]) row++;
    drag(kGoRowX, go_row_y(row), 192, 100);
    EXPECT_EQ(siro_slots(2, 0), static_cast<uint32_t>(ids[0]));
    EXPECT_TRUE(siro_chr_has_gold_room(chr_get_by_id(ids[0])));
    // Lifted from the seat onto the remove board: out of the room.
    drag(192, 100, 74, 300);
    EXPECT_EQ(siro_slots(2, 0), 0u);
    // Back to the building tab: the character window goes.
    tap(kComMake, kComY);
    EXPECT_EQ(siro_tab, kSiroTabMake);
    EXPECT_FALSE(go_win.open);
}

TEST_F(SiroScreen, ACompanionHiredAtTheTavernAfterItsIntroduction) {
    new_field();
    for (int32_t e : {kEventUnlockCastle, kMakeSeen}) sys_para[SP::OFF_EVENT_SEEN + e] = 1;
    ASSERT_TRUE(sakaba_offer_add(kOffer));
    const int64_t price = sakaba_offer_price(kOffer);
    plat::wr_i64(sys_para, SP::OFF_GOLD, price);
    open_castle(kSiroTabSakaba);
    // The introduction has played (and been read) before the list takes a press.
    EXPECT_EQ(sys_para[SP::OFF_EVENT_SEEN + kSakabaIntro], 1);
    ASSERT_EQ(tutorial_state, kTutorialIdle);

    // The first offer's panel: asked, greeted, paid; exactly the price leaves nothing.
    tap(320 + 48 + 200, 56 + 50);
    answer_yes(true);
    for (int i = 0; i < 20 && sakaba_offer_has(kOffer); i++) frame(i % 2 ? KEY_ENTER : 0);
    EXPECT_FALSE(sakaba_offer_has(kOffer));
    EXPECT_EQ(gold(), 0);
    const uint8_t* hired = chr_get_by_kind(kOffer);
    ASSERT_NE(hired, nullptr);
    EXPECT_EQ(plat::rd_u32(hired, CHR::OFF_STATE), CHR::STATE_READY);
    EXPECT_EQ(plat::rd_u32(hired, CHR::OFF_ROLE), CHR::ROLE_PLAYER);
}

TEST_F(SiroScreen, EveryOffersPanelIsChosenAndTheOthersKeepTheirSeats) {
    data.kind_of(601, "はねこうもり").cls(1).tavern(1, 4, 50, 0);
    data.kind_of(602, "いしころん").cls(1).tavern(1, 3, 80, 0);
    ASSERT_TRUE(data.bind());
    new_field();
    for (int32_t e : {kEventUnlockCastle, kMakeSeen, kSakabaIntro}) sys_para[SP::OFF_EVENT_SEEN + e] = 1;
    for (int32_t kind : {kOffer, 601, 602}) ASSERT_TRUE(sakaba_offer_add(kind));
    plat::wr_i64(sys_para, SP::OFF_GOLD, 10000);
    open_castle(kSiroTabSakaba);
    // The panels stand in seat order, two to a row: the third is the first of the second row.
    std::vector<int32_t> kinds;
    for (int32_t seat = 0; seat < 7; seat++)
        if (int32_t kind = sakaba_offer_at_seat(seat)) kinds.push_back(kind);
    ASSERT_EQ(kinds.size(), 3u);
    auto seat_of = [](int32_t kind) {
        for (int32_t seat = 0; seat < 7; seat++)
            if (sakaba_offer_at_seat(seat) == kind) return seat;
        return -1;
    };
    const int32_t first_seat = seat_of(kinds[0]), second_seat = seat_of(kinds[1]);
    const int32_t k = 2;
    tap(320 + 48 + 449 * (k % 2) + 200, 56 + 103 * (k / 2) + 50);
    answer_yes(true);
    for (int i = 0; i < 20 && sakaba_offer_has(kinds[2]); i++) frame(i % 2 ? KEY_ENTER : 0);
    EXPECT_FALSE(sakaba_offer_has(kinds[2]));
    EXPECT_EQ(gold(), 10000 - sakaba_offer_price(kinds[2]));
    EXPECT_EQ(seat_of(kinds[0]), first_seat);
    EXPECT_EQ(seat_of(kinds[1]), second_seat);
    // The second panel is chosen in its turn.
    tap(320 + 48 + 449 + 200, 56 + 50);
    answer_yes(true);
    for (int i = 0; i < 20 && sakaba_offer_has(kinds[1]); i++) frame(i % 2 ? KEY_ENTER : 0);
    EXPECT_FALSE(sakaba_offer_has(kinds[1]));
    EXPECT_TRUE(sakaba_offer_has(kinds[0]));
}

TEST_F(SiroScreen, AnOfferAboveTheGoldIsRefusedAndNoChangesNothing) {
    new_field();
    for (int32_t e : {kEventUnlockCastle, kMakeSeen, kSakabaIntro}) sys_para[SP::OFF_EVENT_SEEN + e] = 1;
    ASSERT_TRUE(sakaba_offer_add(kOffer));
    const int64_t price = sakaba_offer_price(kOffer);
    plat::wr_i64(sys_para, SP::OFF_GOLD, price - 1);
    open_castle(kSiroTabSakaba);
    tap(320 + 48 + 200, 56 + 50);
    EXPECT_EQ(yesno_window, nullptr);
    plat::wr_i64(sys_para, SP::OFF_GOLD, price);
    tap(320 + 48 + 200, 56 + 50);
    answer_yes(false);
    frame();
    frame();
    EXPECT_TRUE(sakaba_offer_has(kOffer));
    EXPECT_EQ(gold(), price);
}

TEST_F(SiroScreen, TheSpecialDropItemPlaysAnEligibleCharactersEvent) {
    new_field();
    for (int32_t e : {kEventUnlockCastle, kMakeSeen, kSakabaIntro, kEventUnlockSpecialDrop})
        sys_para[SP::OFF_EVENT_SEEN + e] = 1;
    bag_add(kDropItem);
    UnitSpec(5).name("あそびにん").make(); // the character of flag slot 2
    ASSERT_EQ(drop_item_uses_left(), 1);
    open_castle(kSiroTabMake);
    tap(kComDrop, kComY);
    ASSERT_EQ(siro_tab, kSiroTabDrop);
    answer_yes(true);
    ASSERT_TRUE(run_until([] { return main_mode_cur == MAIN_MODE_DROP_EVENT; }, 100));
    // Her event (the gallery's scene of her flag slot) plays, read to its end.
    ASSERT_TRUE(run_until([] { return ingame_state != kInGameMain; }, 20));
    ASSERT_TRUE(event_over(3000));
    ASSERT_TRUE(run_until([] { return main_mode_cur == MAIN_MODE_FIELD && settled(); }, 300));
    EXPECT_EQ(drop_item_flag(2), kDropFlagSeen);
    EXPECT_EQ(siro_tab, kSiroTabSakaba);   // the next visit opens on the tavern
    EXPECT_EQ(bag_count_of(kDropItem), 1); // the item stays; the flags count the uses
}

} // namespace
} // namespace sortie_test
