// Tolerant decoding: whatever the server sends, the records come out whole and nothing throws.
#include "game/libs/Records.h"

#include <gtest/gtest.h>

using namespace game;

// A reply counts only when its whole text is one JSON value. "[1] trailing" starts with a good
// list but is Absent, the same as null, an empty text or a broken object.
TEST(Records, ReplyKinds) {
    const std::vector<std::pair<std::string, JsonKind>> cases = {
        {"null", JsonKind::Absent},
        {"", JsonKind::Absent},
        {"not json", JsonKind::Absent},
        {"{\"a\":", JsonKind::Absent},
        {"false", JsonKind::Boolean},
        {"0", JsonKind::Number},
        {"-2.5", JsonKind::Number},
        {"\"x\"", JsonKind::String},
        {"[]", JsonKind::Array},
        {" {} ", JsonKind::Object},
        {"[1] trailing", JsonKind::Absent},
    };
    for (auto& [text, kind] : cases) EXPECT_EQ(ReplyKind(text), kind) << text;
    // The size counts entries of every kind, null included. For a reply that is no list there is
    // no size at all, which differs from a size of 0.
    EXPECT_EQ(ReplyListSize("[1,{},null]"), 3u);
    EXPECT_FALSE(ReplyListSize("{}"));
}

TEST(Records, ScalarDecoders) {
    EXPECT_EQ(DecodeBool("true"), true);
    // The bare decoder wants a real JSON flag. Flags inside a record are read more loosely: there
    // IsRetired takes 0 as false and Rookie takes 1 as true.
    EXPECT_FALSE(DecodeBool("1"));
    EXPECT_FALSE(DecodeBool("\"true\""));
    EXPECT_EQ(DecodeNumber("0"), 0.0);
    EXPECT_EQ(DecodeNumber("1.25"), 1.25);
    EXPECT_FALSE(DecodeNumber("\"0\""));
    EXPECT_FALSE(DecodeNumber("null"));
    EXPECT_EQ(DecodeString("\"12,13,\""), "12,13,");
    EXPECT_FALSE(DecodeString("12"));
    // A single number is taken as a list of one.
    EXPECT_EQ(DecodeNumbers("-1"), (std::vector<double>{-1}));
    // An entry that is no number becomes 0 and keeps its place, so 2.5 stays at index 2. The
    // string list below drops the 3 instead and closes up.
    EXPECT_EQ(DecodeNumbers("[1,\"x\",2.5]"), (std::vector<double>{1, 0, 2.5}));
    EXPECT_FALSE(DecodeNumbers("{}"));
    EXPECT_EQ(DecodeStringList("[\"As of today\",3,\"a,b\"]"),
              (std::vector<std::string>{"As of today", "a,b"}));
}

TEST(Records, WrestlerFieldsMissingOrMistyped) {
    // Nearly every field carries a fault of its own. A bad field falls back to its empty value
    // alone, and the record around it is still decoded.
    WrestlerPtr w = DecodeWrestler(R"({
        "WrestlerID": 7, "WrestlerName": 12, "Age": "31", "Wins": 10.9, "Losses": -3, "Streak": null,
        "RatingPoints": 12.34, "SkillPower": 70.5, "SkillPowerOriginal": 80, "SkillAerial": 55,
        "IsRetired": 0, "IllegalEnabled": true, "IgnoreEnergy": "yes", "Traits": "1,5",
        "Training": [50], "Ranking": 1e30, "Picture": {"nested": true},
        "WrestlerCards": [{"WrestlerCardID": 3, "CardType": "2"}, 5]})");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->WrestlerID, 7);
    EXPECT_EQ(w->WrestlerName, "");  // a number is no name
    EXPECT_EQ(w->Age, 0);            // a text is no number
    // The fraction is cut off, not rounded: 10.9 gives 10.
    EXPECT_EQ(w->Wins, 10);
    EXPECT_EQ(w->Losses, 0);  // no record holds fewer than none
    EXPECT_EQ(w->Streak, 0);
    EXPECT_DOUBLE_EQ(w->RatingPoints, 12.34);
    EXPECT_EQ(w->SkillPower, 70.5);
    EXPECT_EQ(w->SkillPowerOriginal, 80);
    EXPECT_EQ(w->SkillAerialOriginal, 55);  // no Original sent: the skill itself
    // Code 9 is SkillPower. A code past the twelve skills, such as 13 below, gives 0.
    EXPECT_EQ(w->Skill(9), 70.5);
    EXPECT_EQ(w->Skill(13), 0);
    EXPECT_EQ(w->IsRetired, false);  // 0/1 read as a flag
    EXPECT_EQ(w->IllegalEnabled, true);
    EXPECT_FALSE(w->IgnoreEnergy);
    EXPECT_EQ(w->Traits, "1,5");
    EXPECT_FALSE(w->Training);
    EXPECT_EQ(w->Ranking, 0);  // out of range
    EXPECT_EQ(w->Picture, "");
    ASSERT_TRUE(w->WrestlerCards);
    // The 5 is no record and is dropped. The card beside it stays, although its CardType came as a
    // text and reads as 0.
    ASSERT_EQ(w->WrestlerCards->size(), 1u);
    EXPECT_EQ(w->WrestlerCards->at(0).CardType, 0);

    WrestlerPtr bare = DecodeWrestler("{}");
    ASSERT_TRUE(bare);
    // WrestlerID and Traits are optionals, so these checks ask whether a value is present, not
    // what it is.
    EXPECT_FALSE(bare->WrestlerID);
    EXPECT_FALSE(bare->Traits);
    EXPECT_FALSE(bare->IsRetired);
    EXPECT_FALSE(bare->WrestlerCards);
    for (const char* text : {"null", "[]", "\"w\"", "garbage", ""})
        EXPECT_FALSE(DecodeWrestler(text)) << text;
}

TEST(Records, ListsSkipEntriesThatAreNoRecords) {
    auto list = DecodeWrestlerList(R"([{"WrestlerName":"A"}, null, 3, "B", {"WrestlerName":"C"}])");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u);
    // The three entries that are no objects are gone, so C moves from index 4 to index 1.
    // Positions in the decoded list do not match positions in the reply.
    EXPECT_EQ(list->at(1)->WrestlerName, "C");
    EXPECT_FALSE(DecodeWrestlerList("{}"));
    EXPECT_FALSE(DecodeWrestlerList("null"));
    // An empty list is a good answer with nothing in it, unlike the two replies above, which yield
    // no list.
    EXPECT_TRUE(DecodeWrestlerList("[]")->empty());
}

TEST(Records, ManagerDetailsReplyTolerance) {
    // Lists of the wrong type are empty, the tournament is absent unless an object.
    auto r = DecodeManagerDetailsReply(R"({
        "Manager": {"ManagerID": 123456, "ManagerName": "Me", "Credits": "lots", "Rookie": 1},
        "Wrestlers": {"not": "a list"}, "AllWrestlerCards": null, "AllManagerFriends": "x",
        "ActiveTournament": [], "MinimumClientVersion": "1.47", "RecruitedWrestlerCount": 2.0})");
    ASSERT_TRUE(r);
    // The id arrives as a number and is kept as text.
    EXPECT_EQ(r->Manager.ManagerID, "123456");
    EXPECT_EQ(r->Manager.ManagerName, "Me");
    EXPECT_EQ(r->Manager.Credits, 0);
    EXPECT_TRUE(r->Manager.Rookie);
    EXPECT_FALSE(r->Manager.RatedApp);
    EXPECT_TRUE(r->Wrestlers.empty());
    EXPECT_TRUE(r->AllWrestlerCards.empty());
    EXPECT_TRUE(r->AllManagerFriends.empty());
    EXPECT_FALSE(r->ActiveTournament);
    // The version must come as a number; the text "1.47" leaves it absent.
    EXPECT_FALSE(r->MinimumClientVersion);
    EXPECT_EQ(r->RecruitedWrestlerCount, 2);

    // An empty Manager object is enough for the reply to count, so callers have to check ManagerID
    // themselves.
    auto t = DecodeManagerDetailsReply(R"({"Manager":{},"ActiveTournament":null})");
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->ActiveTournament);
    EXPECT_FALSE(t->Manager.ManagerID);
}

TEST(Records, ReplyObjects) {
    auto m = DecodeMatchResultHolder(
        R"({"MatchResult":{"MatchDetails":"x","WrestlerID":"9","WrestlerRanking":4}})");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->MatchDetails, "x");
    EXPECT_FALSE(m->WrestlerID);
    EXPECT_EQ(m->WrestlerRanking, 4);
    EXPECT_FALSE(DecodeMatchResultHolder(R"({"MatchResult":null})"));
    // The fields have to sit inside MatchResult. The same field one level up is not picked up.
    EXPECT_FALSE(DecodeMatchResultHolder(R"({"MatchDetails":"x"})"));

    auto h = DecodeManagerHistory(R"({"HallOfFameWrestlers":[{"WrestlerName":"Old","IsRetired":true}]})");
    ASSERT_TRUE(h);
    EXPECT_TRUE(h->ManagerEvents.empty());
    EXPECT_EQ(h->HallOfFameWrestlers.at(0)->IsRetired, true);
    EXPECT_FALSE(DecodeManagerHistory("[]"));

    auto entries = DecodeMatchHistoryList(
        R"([{"OpponentPicture":"1,2","MiniDetails":"a,5,3"},{"OpponentPicture":null}])");
    ASSERT_TRUE(entries);
    EXPECT_EQ(entries->at(0).OpponentPicture, "1,2");
    EXPECT_FALSE(entries->at(1).OpponentPicture);

    auto staff = DecodeStaffLevels(R"({"TrainerLevel":3,"ScoutExpiry":"2026-01-01T00:00:00"})");
    ASSERT_TRUE(staff);
    EXPECT_EQ(staff->TrainerLevel, 3);
    EXPECT_EQ(staff->RecruiterLevel, 0);
    EXPECT_FALSE(DecodeStaffLevels("true"));

    auto rows = DecodeWorldLeaderRows(R"(["a~,~b~,~1", {"ManagerName":"M","WrestlerName":"W"}, 5])");
    ASSERT_TRUE(rows);
    // Text rows and object rows may be mixed, and IsText tells them apart. The 5 is neither and is
    // dropped. An object row fills Manager and Wrestler from the same object.
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_TRUE(rows->at(0).IsText);
    EXPECT_EQ(rows->at(1).Manager.ManagerName, "M");
    EXPECT_EQ(rows->at(1).Wrestler->WrestlerName, "W");

    auto recruits = DecodeRecruitList(R"([{"RecruitedWrestlerID":7,"Traits":"","SkillAgility":58}])");
    ASSERT_TRUE(recruits);
    EXPECT_EQ(recruits->at(0).SkillAgility, 58);
    // As with a wrestler, an Original that was not sent takes the value of the skill.
    EXPECT_EQ(recruits->at(0).SkillAgilityOriginal, 58);
}

TEST(Records, DeepOrHugeRepliesDoNotCrash) {
    std::string deep(2000, '[');
    deep += std::string(2000, ']');
    // The outermost brackets are a list, so a list comes back. The manager reply needs an object
    // and gives nothing.
    EXPECT_TRUE(DecodeWrestlerList(deep));
    EXPECT_FALSE(DecodeManagerDetailsReply(deep));
    EXPECT_FALSE(DecodeNumber("1e999"));
    auto w = DecodeWrestler(R"({"WrestlerID": 18446744073709551615, "Wins": -1e300})");
    ASSERT_TRUE(w);
    // 18446744073709551615 is one less than 2 to the power 64, too large for a signed 64-bit whole
    // number, so the id is absent and not wrapped to -1.
    EXPECT_FALSE(w->WrestlerID);
    EXPECT_EQ(w->Wins, 0);

    // Figures past 1e15 are absent: screens make whole numbers of them and of ten times them.
    w = DecodeWrestler(
        R"({"RatingPoints": 2e18, "HitPoints": -1e16, "Training": 3e300, "Wins": 3000000000, "Losses": 4e9,
            "CurrentSponsorshipID": 2e18, "WrestlerID": 9000000000000000000, "Streak": -7})");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->RatingPoints, 0);
    EXPECT_EQ(w->HitPoints, 0);
    EXPECT_FALSE(w->Training);
    EXPECT_EQ(w->Wins, 0);
    EXPECT_EQ(w->Losses, 0);
    EXPECT_EQ(w->CurrentSponsorshipID, 0);
    EXPECT_EQ(w->WrestlerID, 9000000000000000000LL);  // sent as a whole number: it fits
    EXPECT_EQ(w->Streak, -7);
    w = DecodeWrestler(R"({"RatingPoints": 1e15, "Wins": 1000000})");
    // The limit itself is still accepted; the larger figures above were dropped.
    EXPECT_EQ(w->RatingPoints, 1e15);
    EXPECT_EQ(w->Wins, 1000000);
}

// Each figure is kept within a range wide for any game but narrow enough that the screens'
// sums and products of figures (real age, matches played, the prize pool, rank moves) fit.
TEST(Records, FiguresPastTheirPlausibleRangeAreAbsent) {
    const std::string intMax = "2147483647", intMin = "-2147483648";
    WrestlerPtr w =
        DecodeWrestler("{\"Age\":" + intMax + ",\"CryoCount\":" + intMax + ",\"Wins\":" + intMax +
                       ",\"Losses\":" + intMax + ",\"Streak\":" + intMin + ",\"Ranking\":" + intMin +
                       ",\"PreviousRanking\":" + intMax + ",\"ComebackCount\":-1}");
    ASSERT_TRUE(w);
    // Each extreme is dropped to 0 instead of being pulled to the nearest limit, and so is the
    // ComebackCount of -1.
    for (int v : {w->Age, w->CryoCount, w->Wins, w->Losses, w->Streak, w->Ranking, w->PreviousRanking,
                  w->ComebackCount})
        EXPECT_EQ(v, 0);
    w = DecodeWrestler(R"({"Age":999,"CryoCount":999,"Wins":1000000,"Losses":1000000,"Streak":-1000000,
                           "Ranking":1000000,"PreviousRanking":-1000000})");
    // Both figures sit on their upper limit of 999, and the sum shows that neither was dropped. An
    // age of 1000 is the first one refused.
    EXPECT_EQ(w->Age + w->CryoCount, 1998);
    EXPECT_EQ(w->Wins + w->Losses, 2000000);
    EXPECT_EQ(w->Streak, -1000000);
    EXPECT_EQ(w->PreviousRanking - w->Ranking, -2000000);
    EXPECT_EQ(DecodeWrestler(R"({"Age":1000})")->Age, 0);

    auto load = DecodeManagerDetailsReply(R"({"Manager":{"Credits":1e13,"Bucks":-1e12,"MaxWrestlers":-2},
        "ActiveTournament":{"Entries":1000000,"EntryFee":1000000000000,"WinsForFirst":1000001},
        "TournamentResults":[{"Wins":2147483647,"CreditsWon":9223372036854775807}]})");
    ASSERT_TRUE(load && load->ActiveTournament);
    EXPECT_EQ(load->Manager.Credits, 0);
    EXPECT_EQ(load->Manager.Bucks, -1000000000000);
    EXPECT_EQ(load->Manager.MaxWrestlers, 0);
    // The largest entries and fee that pass, 1e6 and 1e12, multiply to 1e18, which a signed 64-bit
    // number holds (about 9.2e18). Raising either limit has to keep this product in range.
    EXPECT_EQ(load->ActiveTournament->Entries * load->ActiveTournament->EntryFee, 1000000000000000000LL);
    EXPECT_EQ(load->ActiveTournament->WinsForFirst, 0);
    EXPECT_EQ(load->TournamentResults.at(0).Wins, 0);
    EXPECT_EQ(load->TournamentResults.at(0).CreditsWon, 0);
}

TEST(Records, PackRepliesTellAMissingListFromAnEmptyOne) {
    auto dealt = DecodeManagerPack(R"({"ManagerCards":[]})");
    ASSERT_TRUE(dealt && dealt->ManagerCards);
    EXPECT_TRUE(dealt->ManagerCards->empty());
    // Here a value of the wrong type counts as a missing list. In the manager reply a list of the
    // wrong type comes out empty, so the two cannot be checked the same way.
    for (const char* noList : {R"({})", R"({"ManagerCards":null})", R"({"ManagerCards":{"CardType":2}})"}) {
        auto p = DecodeManagerPack(noList);
        ASSERT_TRUE(p) << noList;
        EXPECT_FALSE(p->ManagerCards) << noList;
    }
    EXPECT_FALSE(DecodeManagerPack("[]"));

    auto recruits =
        DecodeWrestlerPack(R"({"RecruitedWrestlers":[],"AllRecruitedWrestlers":[{"WrestlerName":"A"}]})");
    ASSERT_TRUE(recruits && recruits->RecruitedWrestlers && recruits->AllRecruitedWrestlers);
    EXPECT_TRUE(recruits->RecruitedWrestlers->empty());
    EXPECT_EQ(recruits->AllRecruitedWrestlers->at(0).WrestlerName, "A");
    auto half = DecodeWrestlerPack(R"({"RecruitedWrestlers":[{"WrestlerName":"A"}]})");
    ASSERT_TRUE(half);
    // Each list is judged on its own: one may be there while the other is missing.
    EXPECT_TRUE(half->RecruitedWrestlers);
    EXPECT_FALSE(half->AllRecruitedWrestlers);
}
