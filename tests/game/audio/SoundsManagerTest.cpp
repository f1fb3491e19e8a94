/*
 * Plays the settings, cues and scene loads of the one persistent sound manager in a headless
 * world, then compares saved preferences, source states, listener volume and recorder lines with
 * what the player should hear. A scene load creates the manager or leaves the first one in place,
 * so preferences have to be saved before the first load and the manager fetched after it. The
 * music switch starts or pauses the current music source, while the sound switch works through the
 * listener volume, which that source ignores. Sliders act separately, through the mixer, and keep
 * their own records.
 */
#include "game/audio/SoundsManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "tests/game/audio/SoundsTestSupport.h"

namespace ff::game {
namespace {

using Lines = std::vector<std::string>;

// Nothing is saved beforehand, so the start itself has to write a 1 for each switch and for the
// first-run mark, and then act on those values.
TEST(SoundsManagerTest, FirstRunWritesTheDefaultsAndPlaysTheMenuMusic) {
    SoundsWorld w;
    ASSERT_TRUE(w.Load("02_MainMenu")) << w.errors();
    SoundsManager& m = w.manager();
    EXPECT_EQ(w.Pref("Music"), 1);
    EXPECT_EQ(w.Pref("Sound"), 1);
    EXPECT_EQ(w.Pref("Vibration"), 1);
    EXPECT_EQ(w.Pref("FirstTime"), 1);
    EXPECT_EQ(m.MusicSource.get(), &w.Source("MainMenuMusic"));
    EXPECT_TRUE(m.MusicSource->isPlaying());
    // The sound switch sets the listener volume to 0. Without this flag, turning the effects off
    // would silence the music as well.
    EXPECT_TRUE(m.MusicSource->ignoreListenerVolume);
    EXPECT_TRUE(m.MusicSource->ignoreListenerPause);
    EXPECT_FALSE(w.Source("GamePlayMusic").isPlaying());
    EXPECT_EQ(w.listenerVolume(), 1);
    EXPECT_TRUE(m.MusicToggle->isOn() && m.SoundToggle->isOn() && m.VibrationToggle->isOn());
    EXPECT_FALSE(m.Settings->activeSelf());
    EXPECT_TRUE(w.log().Contains("Start Function   02_MainMenu"));
    EXPECT_EQ(w.vibrations(), 0);  // re-applying the switch is not the player turning it on
    EXPECT_EQ(w.log().Count(LogLevel::Error), 0u) << w.errors();
}

// Saved switches are re-applied when the manager starts; values other than 0 and 1 leave the
// audio and the toggles as the scene made them.
TEST(SoundsManagerTest, SavedSwitchesAreReappliedAtStart) {
    // The saved number goes into all three switches at once. Music and toggles have separate
    // expectations because a value such as 2 splits them.
    struct Case {
        int saved;
        bool musicPlays;
        bool togglesOn;
        float listener;
    };
    // With 2 saved, neither the on nor the off handling applies: toggles stay on and the listener
    // stays at 1 as the scene had them, yet the music is silent because starting it takes a saved
    // 1.
    for (const Case& c : {Case{1, true, true, 1}, Case{0, false, false, 0}, Case{2, false, true, 1}}) {
        SCOPED_TRACE(c.saved);
        SoundsWorld w;
        w.SaveSwitches(c.saved, c.saved, c.saved);
        ASSERT_TRUE(w.Load("02_MainMenu")) << w.errors();
        SoundsManager& m = w.manager();
        EXPECT_EQ(m.MusicSource->isPlaying(), c.musicPlays);
        EXPECT_EQ(m.MusicToggle->isOn(), c.togglesOn);
        EXPECT_EQ(m.SoundToggle->isOn(), c.togglesOn);
        EXPECT_EQ(m.VibrationToggle->isOn(), c.togglesOn);
        EXPECT_EQ(w.listenerVolume(), c.listener);
        EXPECT_EQ(w.Pref("Music"), c.saved);  // re-applying never writes
        EXPECT_EQ(w.vibrations(), 0);
    }
}

TEST(SoundsManagerTest, SoundOffSilencesTheEffectsButNotTheMusic) {
    SoundsWorld w;
    ASSERT_TRUE(w.Load("02_MainMenu")) << w.errors();
    SoundsManager& m = w.manager();
    m.SettingsPanel();
    ASSERT_TRUE(m.SoundToggle->Press());
    EXPECT_EQ(w.Pref("Sound"), 0);
    EXPECT_EQ(w.listenerVolume(), 0);
    m.Play_Sound(SoundsLocation::ButtonSound);
    // Sound off does not stop a cue from starting. The source runs as usual and is inaudible
    // because the listener volume of 0 enters its effective volume, whereas the music keeps its
    // full 1.
    EXPECT_TRUE(w.Source("ButtonSound").isPlaying());
    EXPECT_EQ(w.Source("ButtonSound").effectiveVolume(), 0);
    EXPECT_TRUE(m.MusicSource->isPlaying());
    EXPECT_EQ(m.MusicSource->effectiveVolume(), 1);

    ASSERT_TRUE(m.SoundToggle->Press());
    EXPECT_EQ(w.Pref("Sound"), 1);
    EXPECT_EQ(w.listenerVolume(), 1);
}

TEST(SoundsManagerTest, MusicOffPausesItAndLaterCuesDoNotRestartIt) {
    SoundsWorld w;
    ASSERT_TRUE(w.Load("02_MainMenu")) << w.errors();
    SoundsManager& m = w.manager();
    // Half a second of play gives the pause a position to hold. A stop in place of a pause would
    // put the time back to 0 and fail the last check.
    w.Step(0.5);
    m.SettingsPanel();
    ASSERT_TRUE(m.MusicToggle->Press());
    EXPECT_EQ(w.Pref("Music"), 0);
    EXPECT_FALSE(m.MusicSource->isPlaying());
    // These cues start the music when the switch is on, so each of them has to respect the saved
    // 0.
    for (SoundsLocation cue :
         {SoundsLocation::MainMenu, SoundsLocation::GamePlayMusic, SoundsLocation::Resume})
        m.Play_Sound(cue);
    // Two further ways into the music handling, called directly: neither may get round the switch.
    m.OnMusicSource(true);
    m.MusicBehaviour();
    EXPECT_FALSE(m.MusicSource->isPlaying());

    // On again: it goes on from where it was paused.
    ASSERT_TRUE(m.MusicToggle->Press());
    EXPECT_EQ(w.Pref("Music"), 1);
    EXPECT_TRUE(m.MusicSource->isPlaying());
    // No frame runs after the second press, so the time still reads exactly where the pause left
    // it.
    EXPECT_NEAR(m.MusicSource->time(), 0.5, 1e-3);
}

// Every cue from a main menu whose music is playing, as the recorder hears it.
TEST(SoundsManagerTest, EachCuePlaysItsSourceAndOutOfRangeCuesDoNothing) {
    const std::string menu = "/SoundsManager/Audio/MainMenuMusic sounds/MenuTune";
    struct Case {
        int cue;
        Lines heard;
    };
    // Cues 0, 1 and 9 all name the menu source because a music cue plays whatever MusicSource
    // currently is. The lists are compared in order, so for 3 and 4 the sting must start before
    // the music pauses. The last two rows lie just outside the valid range, 0 to 9, and must leave
    // no line.
    const Case cases[] = {
        {0, {"play " + menu}},
        {1, {"play " + menu}},
        {2, {"pause " + menu}},
        {3, {"play /SoundsManager/Audio/LevelComplete sounds/LevelComplete", "pause " + menu}},
        {4, {"play /SoundsManager/Audio/LevelFail sounds/LevelFail", "pause " + menu}},
        {5, {"play /SoundsManager/Audio/Pickup sounds/Pickup"}},
        {6, {"play /SoundsManager/Audio/ButtonSound sounds/Click"}},
        {7, {"play /SoundsManager/Audio/PlayButtonSound sounds/PlayClick"}},
        {8, {"play /SoundsManager/Audio/N_P_ButtonSound sounds/NextPrevClick"}},
        {9, {"play " + menu}},
        {10, {}},
        {-1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cue);
        // A new world for each row, since a cue that pauses the music would change what the next
        // one starts from.
        SoundsWorld w;
        ASSERT_TRUE(w.Load("02_MainMenu")) << w.errors();
        // Drops what the load recorded, including the start of the menu music, so that the lines
        // left come from the cue alone.
        w.recorder().Clear();
        w.manager().Play_Sound(static_cast<SoundsLocation>(c.cue));
        EXPECT_EQ(w.lines(), c.heard);
    }
}

TEST(SoundsManagerTest, LevelFailPlaysTheStingAndPausesTheMusic) {
    SoundsWorld w;
    ASSERT_TRUE(w.Load("06_GunPlay")) << w.errors();
    SoundsManager& m = w.manager();
    m.Play_Sound(SoundsLocation::GamePlayMusic);
    w.Step();
    m.Play_Sound(SoundsLocation::LevelFail);
    EXPECT_TRUE(w.Source("LevelFail").isPlaying());
    EXPECT_FALSE(w.Source("GamePlayMusic").isPlaying());
    // One second outlasts the sting, which therefore ends by itself and is recorded once. The
    // music stays paused afterwards: the end of the sting does not bring it back.
    w.RunFor(1.0);
    EXPECT_FALSE(w.Source("LevelFail").isPlaying());
    EXPECT_EQ(w.recorder().Count(AudioEventKind::End, "/SoundsManager/Audio/LevelFail"), 1u);
    EXPECT_FALSE(w.Source("GamePlayMusic").isPlaying());
}

TEST(SoundsManagerTest, ALaterCopyDestroysItselfAndTheFirstKeepsItsSettings) {
    SoundsWorld w;
    ASSERT_TRUE(w.Load("02_MainMenu")) << w.errors();
    SoundsManager* first = &w.manager();
    // Sound off and a slider at -30 both differ from what a freshly loaded manager shows, so a
    // copy taking over would be noticed below.
    first->SettingsPanel();
    ASSERT_TRUE(first->SoundToggle->Press());
    first->MusicSlider->SetValue(-30);

    ASSERT_TRUE(w.Load("06_GunPlay")) << w.errors();
    EXPECT_EQ(SoundsManager::instance.get(), first);
    EXPECT_EQ(w.world().FindObjectsOfType<SoundsManager>(true).size(), 1u);
    EXPECT_EQ(first->gameObject().scene(), &w.world().persistentScene());
    // The surviving manager reacts to the load by switching to its own level music, even though
    // the copy that came with the scene is gone.
    EXPECT_EQ(first->MusicSource.get(), &w.Source("GamePlayMusic"));
    EXPECT_TRUE(first->MusicSource->isPlaying());
    EXPECT_FLOAT_EQ(first->MusicSlider->value(), -30);
    EXPECT_FALSE(first->SoundToggle->isOn());
    EXPECT_EQ(w.listenerVolume(), 0);
    EXPECT_EQ(w.log().Count("Start Function   06_GunPlay"), 1u);  // the copy never got that far
    EXPECT_EQ(w.log().Count(LogLevel::Error), 0u) << w.errors();
}

// Which music the manager uses after each load; the fourth scene changes nothing.
TEST(SoundsManagerTest, TheMusicSourceFollowsTheSceneLoaded) {
    // One world serves all the steps, so each starts from the music the previous one left. That is
    // why the scene without a manager appears twice, once after a level and once after the menu.
    SoundsWorld w;
    struct Step {
        const char* scene;
        const char* playing;
        const char* stopped;
    };
    const Step steps[] = {
        {"02_MainMenu", "MainMenuMusic", "GamePlayMusic"},
        {"06_GunPlay", "GamePlayMusic", "MainMenuMusic"},
        {SoundsWorld::kOther, "GamePlayMusic", "MainMenuMusic"},
        {"02_MainMenu", "MainMenuMusic", "GamePlayMusic"},
        {SoundsWorld::kOther, "MainMenuMusic", "GamePlayMusic"},
        {"07_SaberPlay", "GamePlayMusic", "MainMenuMusic"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.scene);
        // Taken before the load, to be compared afterwards in the steps that must not disturb the
        // music. Before the first load there is no manager to look up, hence the 0.
        const float before = SoundsManager::instance ? w.Source(s.playing).time() : 0;
        ASSERT_TRUE(w.Load(s.scene)) << w.errors();
        w.Step(0.1);
        SoundsManager& m = w.manager();
        EXPECT_EQ(m.MusicSource.get(), &w.Source(s.playing));
        EXPECT_TRUE(m.MusicSource->isPlaying());
        EXPECT_TRUE(m.MusicSource->ignoreListenerVolume);
        EXPECT_FALSE(w.Source(s.stopped).isPlaying());
        // The step adds 0.1 and the load itself the other 0.02: a tune at 0.1 before must be at
        // 0.22 now. A restart would lose the earlier time and fall outside the tolerance.
        if (std::string(s.scene) == SoundsWorld::kOther) {
            // Left alone: it went on playing through the load.
            EXPECT_NEAR(m.MusicSource->time(), before + 0.12, 1e-3);
        }
    }
    EXPECT_EQ(w.log().Count(LogLevel::Error), 0u) << w.errors();
}

TEST(SoundsManagerTest, MusicOffStaysOffThroughSceneLoads) {
    SoundsWorld w;
    w.SaveSwitches(0, 1, 1);
    ASSERT_TRUE(w.Load("02_MainMenu")) << w.errors();
    ASSERT_TRUE(w.Load("06_GunPlay")) << w.errors();
    w.manager().Play_Sound(SoundsLocation::GamePlayMusic);
    // The source is chosen even while the music is off, so a later press of the switch has the
    // tune of the current scene to start.
    EXPECT_EQ(w.manager().MusicSource.get(), &w.Source("GamePlayMusic"));
    EXPECT_FALSE(w.Source("GamePlayMusic").isPlaying());
    EXPECT_FALSE(w.Source("MainMenuMusic").isPlaying());
    EXPECT_FALSE(w.manager().MusicToggle->isOn());
}

TEST(SoundsManagerTest, VibrationFollowsItsSwitch) {
    SoundsWorld w;
    w.SaveSwitches(1, 1, 0);
    ASSERT_TRUE(w.Load("02_MainMenu")) << w.errors();
    SoundsManager& m = w.manager();
    m.PlayVibration();
    EXPECT_EQ(w.vibrations(), 0);
    m.SettingsPanel();

    ASSERT_TRUE(m.VibrationToggle->Press());  // on: one vibration as feedback
    EXPECT_EQ(w.Pref("Vibration"), 1);
    EXPECT_EQ(w.vibrations(), 1);
    m.PlayVibration();
    EXPECT_EQ(w.vibrations(), 2);
    ASSERT_TRUE(w.Load("06_GunPlay")) << w.errors();  // the re-apply does not vibrate
    EXPECT_EQ(w.vibrations(), 2);

    // The panel opened before the load belongs to the manager that stays, so its toggle is pressed
    // here without opening it again. Turning vibration off gives no feedback, and the count stays
    // at 2.
    ASSERT_TRUE(m.VibrationToggle->Press());
    EXPECT_EQ(w.Pref("Vibration"), 0);
    m.PlayVibration();
    EXPECT_EQ(w.vibrations(), 2);
}

TEST(SoundsManagerTest, SlidersSetTheMixerAndRecordTheirValues) {
    SoundsWorld w;
    ASSERT_TRUE(w.Load("02_MainMenu")) << w.errors();
    SoundsManager& m = w.manager();
    m.SoundsSlider->SetValue(-20);
    m.MusicSlider->SetValue(-40);
    float v = 1;
    ASSERT_TRUE(m.Audio_Mixer->GetFloat("BG_Sound", v));
    EXPECT_FLOAT_EQ(v, -20);
    ASSERT_TRUE(m.Audio_Mixer->GetFloat("Music", v));
    EXPECT_FLOAT_EQ(v, -40);
    EXPECT_FLOAT_EQ(w.world().prefs().GetFloat("G_Sound"), -20);
    EXPECT_FLOAT_EQ(w.world().prefs().GetFloat("G_Music"), -40);
    EXPECT_EQ(w.Pref("Music"), 1);  // the mixer's "Music" is not the music switch
    // The sources send to the mixer's groups, so the sliders are heard.
    m.Play_Sound(SoundsLocation::ButtonSound);
    // Mixer levels are decibels, and the gain is 10^(dB/20): -20 gives 0.1 for the effect and -40
    // gives 0.01 for the music.
    EXPECT_FLOAT_EQ(w.Source("ButtonSound").effectiveVolume(), 0.1f);
    EXPECT_FLOAT_EQ(m.MusicSource->effectiveVolume(), 0.01f);

    // The level operations take the value they are given; the record is the slider's.
    m.SetSoundsLevel(-6);
    ASSERT_TRUE(m.Audio_Mixer->GetFloat("BG_Sound", v));
    EXPECT_FLOAT_EQ(v, -6);
    EXPECT_FLOAT_EQ(w.world().prefs().GetFloat("G_Sound"), -20);
}

// The panel as the player works it with the pointer on a 540 x 960 screen.
TEST(SoundsManagerTest, TheSettingsPanelWorksWithThePointer) {
    SoundsWorld w;
    w.AddScene("09_SoundsPointer",
               R"({"objects": [{"name": "Events", "components": [{"type": "EventSystem"}]},
        {"prefab": "prefabs/SoundsManager"}]})");
    ASSERT_TRUE(w.Load("09_SoundsPointer")) << w.errors();
    SoundsManager& m = w.manager();
    // Press and release each get a frame of their own, so the event system sees the button go down
    // and then up at the same spot.
    auto click = [&](Vector2 at) {
        w.SetMouse(at);
        w.MouseButton(0, true);
        w.Step();
        w.MouseButton(0, false);
        w.Step();
    };
    click({270, 640});  // where the music switch will be: nothing there while the panel is shut
    EXPECT_EQ(w.Pref("Music"), 1);

    m.SettingsPanel();
    EXPECT_TRUE(m.Settings->activeInHierarchy());
    click({270, 640});
    EXPECT_EQ(w.Pref("Music"), 0);
    EXPECT_FALSE(m.MusicSource->isPlaying());
    click({270, 492});
    EXPECT_EQ(w.Pref("Vibration"), 0);
    // A single click on the track moves the slider there without a drag; its left end is the
    // minimum, -80.
    click({82, 378});  // the left end of the sound volume
    EXPECT_FLOAT_EQ(m.SoundsSlider->value(), -80);
    EXPECT_FLOAT_EQ(w.world().prefs().GetFloat("G_Sound"), -80);
    click({270, 220});  // OK
    EXPECT_FALSE(m.Settings->activeSelf());
    EXPECT_EQ(w.log().Count(LogLevel::Error), 0u) << w.errors();
}

// Bad scene data: what needs a missing reference throws naming the field; the frame logs it.
TEST(SoundsManagerTest, EmptyReferencesAreLoggedByFieldName) {
    SoundsWorld w;
    // Takes the place of the menu scene registered by the world. The name is kept because the
    // manager picks its music by scene name, and here that choice meets empty references.
    w.AddScene("02_MainMenu",
               R"({"objects": [{"name": "Bare", "components": [{"type": "SoundsManager"}]}]})");
    ASSERT_TRUE(w.Load("02_MainMenu")) << w.errors();
    ASSERT_TRUE(SoundsManager::instance);
    EXPECT_TRUE(w.log().Contains("'SoundsManager.GamePlayMusic' is not set")) << w.errors();
    EXPECT_TRUE(w.log().Contains("'SoundsManager.MusicSource' is not set")) << w.errors();
    // Called from a behaviour, the frame's guard logs it the same way.
    EXPECT_THROW(w.manager().Play_Sound(SoundsLocation::pickup), MissingReference);
}

}  // namespace
}  // namespace ff::game
