/*
 * Takes the cloud backup through a player's life: play and save, back up on pause or quit, lose
 * the local store, restore, and read the records again. The prefs hold the device's progress and
 * the simulator holds the cloud's, so one can be wiped while the other stays. Launching creates a
 * DataHolder, which seeds an empty store from the registered resource texts, and quitting destroys
 * it. Requests are answered on later frames, hence the short runs after them.
 */
#include "game/services/CloudArchive.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ServiceTestBed.h"
#include "engine/core/Resources.h"
#include "game/data/DataHolder.h"
#include "game/services/ChannelSimulator.h"
#include "support/LogCapture.h"

using eng::PlayerPrefs;
using eng::Resources;

namespace {

// These shipped defaults differ from what play writes: hero 1 is locked, archery entry 1 is not
// bought and there are 100 coins. A test can therefore tell a restored record from a seeded one.
const char* kHeroText =
    R"({"namePre":"HeroData","heroPoints":[{"nameHero":"talvek","valueHero":0,"isUnlock":false,"level":0,"points":[]},)"
    R"({"nameHero":"morrik","valueHero":1500,"isUnlock":false,"level":0,"points":[]}]})";
const char* kGameText = R"({"namePre":"GameData","coin":100,"heroEquiped":"talvek"})";
const char* kArcheryText =
    R"({"namePre":"ArcheryData","listArchery":[{"id":0,"bought":true},{"id":1,"bought":false}]})";
const char* kAchievementText = R"({"namePre":"AchievementData","achievements":[]})";
const char* kDailyText =
    R"({"namePre":"DailyGiftData","giftDays":[{"typeOfDaily":0,"day":0,"month":0,"year":0}]})";

// The keys a restore may write, with what they hold.
std::map<std::string, std::string> snapshot() {
    std::map<std::string, std::string> values;
    for (const std::string& key : {std::string("GameData"), HeroData::rosterKey(), std::string("ArcheryData"),
                                   std::string("AchievementData"), std::string("DailyGiftData")})
        values[key] = PlayerPrefs::getString(key, "<none>");
    for (const char* key : {"TotalVideoCount", "StarPackage", "InitGameData202233"})
        values[key] = std::to_string(PlayerPrefs::getInt(key, -1));
    return values;
}

// Swaps the first occurrence and returns the text untouched when from is absent, so a caller has
// to check that something changed.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The cloud backup over the Android bridge and the desktop simulator, whose archive lives for the run:
// a reinstall on the same device and account is the store wiped with the simulator kept.
class CloudArchiveTest : public ServiceTestBed {
  protected:
    // The resource texts must be in place before the first launch, because DataHolder seeds the
    // store from them. The closing run lets the simulator's start-up answer through before a test
    // sends anything.
    void SetUp() override {
        ServiceTestBed::SetUp();
        Resources::clear();
        const std::string prefix(MyInitData::kResourcePrefix);
        Resources::registerText(prefix + "HeroData", kHeroText);
        Resources::registerText(prefix + "GameData", kGameText);
        Resources::registerText(prefix + "ArcheryData", kArcheryText);
        Resources::registerText(prefix + "AchievementData", kAchievementText);
        Resources::registerText(prefix + "DailyGiftData", kDailyText);
        useSimulator({});
        channel(ChannelType::XiaoMi);
        SDKManager::Instance();
        run(0.1f);
    }
    void TearDown() override {
        Resources::clear();
        ServiceTestBed::TearDown();
    }

    // A run of the program over the simulator: the bridge takes the simulator as its activity.
    void useSimulator(ChannelSimulator::Settings settings) {
        // Calling this in mid-test begins a new run: the new simulator starts with an empty
        // request history, and an earlier archive reaches it through settings.archiveFile.
        sim = std::make_shared<ChannelSimulator>(std::move(settings));
        NativeActivity::setCurrent(sim);
        U8SDKInterface::UseBackend(U8SDKInterface::Backend::Android);
    }
    // The returned holder is valid until quit destroys its object. holder_ remembers the latest
    // launch, so launching twice without quit puts the earlier object out of quit's reach.
    DataHolder* launch() {
        holder_ = eng::GameObject::create("DataHolder");
        return holder_->addComponent<DataHolder>();
    }
    void quit() {
        // The frame after the destroy lets the holder go before the test continues with the store.
        eng::GameObject::destroy(holder_);
        frame();
    }
    // Progress of a player who has played a while, saved as the game saves it.
    void play() {
        // Each record is written after its change, since setting a field alone does not reach the
        // prefs. The video count goes from nothing to 1, the figure that the negative-counter case
        // later searches for in the archive text.
        DataHolder* holder = launch();
        holder->gameData.coin = 777;
        holder->gameData.missionNum = 5;
        holder->gameData.writePre();
        holder->heroData.heroPoints[1].isUnlock = true;
        holder->heroData.writePre();
        holder->archeryData.listArchery[1].bought = true;
        holder->archeryData.writePre();
        GameTool::AddTotalVidoeCount();
        GameTool::SetStarPackage();
        quit();
    }
    int sent(int32_t code) const {
        return static_cast<int>(std::count_if(sim->received().begin(), sim->received().end(),
                                              [code](const auto& request) { return request.first == code; }));
    }
    // An empty optional means that no answer came within 0.1 s. The callback writes to a local of
    // this function, so the run has to cover the whole round trip.
    std::optional<CloudArchive::Result> restore() {
        std::optional<CloudArchive::Result> result;
        CloudArchive::Instance().RestoreFreshInstall(
            [&result](const CloudArchive::Result& r) { result = r; });
        run(0.1f);
        return result;
    }

    std::shared_ptr<ChannelSimulator> sim;
    eng::GameObject* holder_ = nullptr;
};

}  // namespace

// The pause alone must send the backup, as one request 25. After the wipe a plain launch would
// give 100 coins and a locked hero, so 777 coins and the unlocked entries can only have come from
// the archive.
TEST_F(CloudArchiveTest, AFreshInstallIsRestoredFromTheArchiveTheLastPauseBackedUp) {
    play();
    CloudArchive::Instance().onApplicationPause(true);
    run(0.1f);
    ASSERT_EQ(sent(25), 1) << "backed up when the game went to the background";

    PlayerPrefs::deleteAll();  // uninstalled and installed again
    const auto result = restore();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->outcome, CloudArchive::Outcome::Restored) << result->message;
    EXPECT_EQ(toastText(), CloudArchive::kRestoredToast);

    DataHolder* holder = launch();
    EXPECT_EQ(holder->gameData.coin, 777);
    EXPECT_EQ(holder->gameData.missionNum, 5);
    EXPECT_TRUE(holder->heroData.heroPoints[1].isUnlock);
    EXPECT_TRUE(holder->archeryData.listArchery[1].bought);
    EXPECT_EQ(GameTool::GetTotalVideoCount(), 1);
    EXPECT_TRUE(GameTool::GetStarPackage());
}

// Progress is protected in both directions: a store holding just the seeded records sends no
// backup, and a played one refuses the restore before any request 26 goes out.
TEST_F(CloudArchiveTest, AnInstallWithProgressIsNeitherRestoredNorAFreshOneBackedUp) {
    launch();  // seeded, nothing played: a backup would put the shipped records over the cloud's
    quit();
    CloudArchive::Instance().Backup();
    run(0.1f);
    EXPECT_EQ(sent(25), 0);

    play();
    const auto result = restore();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->outcome, CloudArchive::Outcome::NotFresh);
    EXPECT_EQ(sent(26), 0) << "the cloud is not even asked";
    EXPECT_EQ(launch()->gameData.coin, 777);
}

TEST_F(CloudArchiveTest, ABadArchiveIsRefusedWithAClearMessageAndChangesNothing) {
    play();
    const std::string good = CloudArchive::MakeArchive();
    ASSERT_FALSE(good.empty());
    // message is a fragment looked for in the result's longer text, not the full wording.
    struct Case {
        const char* what;
        std::string archive;
        CloudArchive::Outcome outcome;
        const char* message;
    };
    // Most cases alter one spot in a good archive and leave the outer JSON valid. Records are
    // stored as JSON text inside strings, hence the escaped quotes in the namePre case, and the
    // extra brace in ArcheryData damages the inner text alone. The padding of 70000 characters is
    // enough by itself to pass the limit of 65536.
    const Case cases[] = {
        {"too large", replaced(good, "\"game\"", "\"pad\":\"" + std::string(70000, 'x') + "\",\"game\""),
         CloudArchive::Outcome::TooLarge, "more than the 65536"},
        {"not JSON", good.substr(0, good.size() / 2), CloudArchive::Outcome::NotJson, "not a JSON object"},
        {"a JSON array", "[1,2,3]", CloudArchive::Outcome::NotJson, "not a JSON object"},
        {"newer version", replaced(good, "\"version\":1", "\"version\":2"),
         CloudArchive::Outcome::NewerVersion, "newer version of the game"},
        {"another game", replaced(good, "QuiverClash", "OtherGame"), CloudArchive::Outcome::Invalid,
         "not an archive of this game"},
        {"no version", replaced(good, "\"version\":1", "\"version\":\"1\""), CloudArchive::Outcome::Invalid,
         "no archive version"},
        {"a record missing", replaced(good, "\"DailyGiftData\":", "\"Other\":"),
         CloudArchive::Outcome::Invalid, "record DailyGiftData is missing"},
        {"a record unreadable", replaced(good, R"("ArcheryData":"{)", R"("ArcheryData":"{{)"),
         CloudArchive::Outcome::Invalid, "record ArcheryData is unreadable"},
        {"a record aimed at another key",
         replaced(good, R"(\"namePre\":\"GameData\")", R"(\"namePre\":\"InitGameData202233\")"),
         CloudArchive::Outcome::Invalid, "names the key 'InitGameData202233'"},
        {"a negative counter", replaced(good, "\"TotalVideoCount\":1", "\"TotalVideoCount\":-4"),
         CloudArchive::Outcome::Invalid, "counter TotalVideoCount"},
    };
    // On a fresh install, where a restore would write; the store must stay exactly as it was.
    PlayerPrefs::deleteAll();
    // Puts the shipped records back after the wipe, so before holds real records that a partial
    // write would alter.
    launch();
    quit();
    const auto before = snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // If the archive's layout changed, replaced could find nothing and hand back the good
        // archive; this stops such a case from testing the wrong thing.
        ASSERT_NE(c.archive, good) << "the case changes the archive";
        const CloudArchive::Result result = CloudArchive::Restore(c.archive);
        EXPECT_EQ(result.outcome, c.outcome) << result.message;
        EXPECT_NE(result.message.find(c.message), std::string::npos) << result.message;
        EXPECT_NE(result.message.find("nothing changed"), std::string::npos) << result.message;
        // Compared after each case, so a restore that wrote some records before it met the bad one
        // would fail here.
        EXPECT_EQ(snapshot(), before);
    }
    // The same store accepts the unaltered archive, which shows that the refusals came from the
    // cases' changes and not from the store's state.
    EXPECT_EQ(CloudArchive::Restore(good).outcome, CloudArchive::Outcome::Restored);
    EXPECT_NE(snapshot(), before);
}

TEST_F(CloudArchiveTest, ARefusedOrMissingArchiveFromTheChannelLeavesTheFreshInstallAsItIs) {
    LogCapture log;
    EXPECT_EQ(restore()->outcome, CloudArchive::Outcome::Empty);
    EXPECT_TRUE(toastText().empty()) << "nothing to say when the cloud holds nothing";

    play();
    std::string newer = replaced(CloudArchive::MakeArchive(), "\"version\":1", "\"version\":9");
    // The altered archive is stored with the ordinary save request, under the id that a restore
    // reads, so the refusal is reached by way of the channel.
    SDKManager::Instance().SetGameArchive(std::string(CloudArchive::kArchiveId), newer, {});
    run(0.1f);
    PlayerPrefs::deleteAll();
    launch();
    quit();
    const auto before = snapshot();

    const auto result = restore();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->outcome, CloudArchive::Outcome::NewerVersion);
    EXPECT_EQ(toastText(), CloudArchive::kRefusedToast);
    EXPECT_TRUE(log.contains("archive version 9")) << testing::PrintToString(log.lines());
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(launch()->gameData.coin, 100);
}

TEST_F(CloudArchiveTest, TheSimulatorKeepsItsArchiveFileAcrossRunsSoAReinstallIsRestored) {
    std::string pattern = (std::filesystem::temp_directory_path() / "qc-cloud-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs a modifiable buffer, and dir is
    // taken from pattern afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    ChannelSimulator::Settings settings;
    settings.archiveFile = dir / "channel-archive.json";
    // settings is passed as a copy and stays usable for the second simulator and the file checks
    // below.
    useSimulator(settings);
    run(0.1f);
    play();
    // Quitting triggers a backup as pausing does; the run gives the simulator time to take it and
    // write the file.
    CloudArchive::Instance().onApplicationQuit();
    run(0.1f);
    ASSERT_TRUE(std::filesystem::exists(settings.archiveFile));

    // The next run: a new simulator over the same file, and a store without progress.
    PlayerPrefs::deleteAll();
    // The new simulator shares no memory with the old one, so whatever it restores must have come
    // from the file.
    useSimulator(settings);
    run(0.1f);
    EXPECT_EQ(restore()->outcome, CloudArchive::Outcome::Restored);
    EXPECT_EQ(launch()->gameData.coin, 777);

    // A damaged archive file is a cloud with nothing in it, said once.
    { std::ofstream(settings.archiveFile, std::ios::trunc) << "{\"1\":"; }
    // Capture starts before the simulator is built, because the message comes during construction.
    // The stream above is a temporary, so the broken text is flushed and closed by then.
    LogCapture log;
    sim = std::make_shared<ChannelSimulator>(settings);
    EXPECT_TRUE(log.contains("is unreadable"));
    std::error_code ignored;
    // The error_code overload keeps a failed clean-up from throwing and failing the test.
    std::filesystem::remove_all(dir, ignored);
}

TEST_F(CloudArchiveTest, AnAnswerAfterTheGameSceneWasBuiltRestoresItsLiveRecords) {
    play();
    CloudArchive::Instance().Backup();
    run(0.1f);
    PlayerPrefs::deleteAll();
    DataHolder* holder = launch();  // the game scene came up before the cloud answered
    ASSERT_EQ(holder->gameData.coin, 100);

    // The holder already carries the shipped records in memory. The restore has to refresh them as
    // well as the prefs; otherwise the next writePre would put 100 coins back over 777.
    EXPECT_EQ(restore()->outcome, CloudArchive::Outcome::Restored);
    EXPECT_EQ(holder->gameData.coin, 777);
    EXPECT_TRUE(holder->heroData.heroPoints[1].isUnlock);
    holder->gameData.writePre();  // a save before the scene is rebuilt keeps the restored progress
    EXPECT_NE(PlayerPrefs::getString("GameData").find("\"coin\":777"), std::string::npos);
}
