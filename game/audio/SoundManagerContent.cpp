/*
 * Builds the audio objects in code: the sound manager with a child object for each source, and the
 * footstep component of a character. AddSource makes the sources, while SoundClip and MusicClip
 * fetch their files through the one cache in CachedClip. BuildSoundManager only fills in sources,
 * clips and playlists; choosing and starting music is left to SoundManager's own calls.
 */
#include "game/audio/SoundManagerContent.h"

#include <map>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"

namespace tapway {
namespace {

// An empty `clipFile` leaves the source without a clip, for sources that are handed one with each
// sound or track. playOnAwake is off so that nothing sounds before it is asked for.
engine::AudioSource& AddSource(engine::Object& parent, const char* name, std::string_view clipFile,
                               float volume, bool loop = false) {
    engine::Object& child = engine::CreateObject(name, &parent.transform());
    auto& source = child.AddComponent<engine::AudioSource>();
    source.playOnAwake = false;
    source.volume = volume;
    source.loop = loop;
    if (!clipFile.empty()) source.clip = SoundClip(clipFile);
    return source;
}

std::vector<engine::AudioClip> Clips(std::initializer_list<std::string_view> files) {
    std::vector<engine::AudioClip> clips;
    for (std::string_view f : files) clips.push_back(SoundClip(f));
    return clips;
}

}  // namespace

namespace {
// Read once per process; a missing file is logged by the loader and tried again next time.
engine::AudioClip CachedClip(std::string_view file, bool stream) {
    static std::map<std::string, engine::AudioClip, std::less<>> cache;
    const std::string path = std::string("sounds/") + std::string(file);
    // The key says nothing about `stream`: the first successful request decides whether a file is
    // loaded or streamed, and later ones get that same clip. A file therefore belongs to either
    // SoundClip or MusicClip, not both.
    const std::string key = engine::Resources::PathOf(path);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    engine::AudioClip clip =
        stream ? engine::AudioClip::StreamResource(path) : engine::AudioClip::LoadResource(path);
    if (!clip.empty()) cache.emplace(key, clip);
    return clip;
}

std::vector<engine::AudioClip> Tracks(std::initializer_list<std::string_view> files) {
    std::vector<engine::AudioClip> clips;
    for (std::string_view f : files) clips.push_back(MusicClip(f));
    return clips;
}
}  // namespace

engine::AudioClip SoundClip(std::string_view file) { return CachedClip(file, false); }

engine::AudioClip MusicClip(std::string_view file) { return CachedClip(file, true); }

SoundManager& BuildSoundManager(engine::Transform* parent) {
    // With a manager live, nothing is created and `parent` goes unused.
    if (SoundManager* live = SoundManager::Instance()) return *live;
    engine::Object& object = engine::CreateObject("SoundManager", parent);
    auto& manager = object.AddComponent<SoundManager>();
    manager.clickSoundSource = AddSource(object, "ClickSound", "click.wav", 0.7f);
    // No clip here: PlaySound hands this source the diamond or the artefact clip.
    manager.pickupSoundSource = AddSource(object, "PickupSound", "", 0.8f);
    manager.winLevelSoundSource = AddSource(object, "WinLevelSound", "level_won.ogg", 0.9f);
    manager.winChapterSoundSource = AddSource(object, "WinChapterSound", "chapter_won.ogg", 0.9f);
    manager.winWorldSoundSource = AddSource(object, "WinWorldSound", "world_won.ogg", 0.9f);
    manager.loseLevelSoundSource = AddSource(object, "LoseLevelSound", "level_lost.ogg", 0.9f);
    manager.characterSoundSource = AddSource(object, "CharacterSound", "", 0.8f);
    manager.purchaseSoundSource = AddSource(object, "PurchaseSound", "purchase.ogg", 0.9f);
    // The source repeats the track by itself; SoundManager::Update only counts the passes and
    // swaps the clip.
    manager.gameMusicSource = AddSource(object, "GameMusic", "", 1.0f, /*loop=*/true);
    // One repeat, so a track is heard twice before the next takes over.
    manager.gameMusicLoopsBeforeChange = 1;
    manager.mainMusicLoopsBeforeChange = 1;
    manager.characterTurnSound = SoundClip("turn.ogg");
    manager.characterJumpSound = SoundClip("jump.ogg");
    manager.diamondPickupSound = SoundClip("diamond.wav");
    manager.artefactPickupSound = SoundClip("artefact.ogg");
    manager.mainMenuMusics = Tracks({"music_menu_1.ogg", "music_menu_2.ogg"});
    manager.gameplayMusics = Tracks({"music_gameplay_1.ogg", "music_gameplay_2.ogg"});
    return manager;
}

std::vector<CharacterFootstepSounds::AllCharacterConfig> FootstepSets() {
    // Intervals at speed 1; a level runs at about 2.3, so about three steps a second.
    CharacterFootstepSounds::AllCharacterConfig light{
        "Light feet", Clips({"step_soft_1.ogg", "step_soft_2.ogg", "step_soft_3.ogg", "step_soft_4.ogg"}),
        0.7f, 0.9f, 1.1f};
    // The numbers after the clips are ReplaySpeed, MinPitch and MaxPitch, in field order: the
    // heavy set has the longer interval, 0.8 against 0.7, and the lower pitch.
    CharacterFootstepSounds::AllCharacterConfig heavy{
        "Metal feet", Clips({"step_metal_1.ogg", "step_metal_2.ogg", "step_metal_3.ogg", "step_metal_4.ogg"}),
        0.8f, 0.85f, 1.0f};
    return {light, heavy};
}

CharacterFootstepSounds& AddFootstepSounds(engine::Object& character) {
    auto& source = AddSource(character, "Footsteps", "", 0.5f);
    auto& steps = character.AddComponent<CharacterFootstepSounds>();
    steps.footstepSource = source;
    steps.allCharacterConfigClasses = FootstepSets();
    // The sets must be in place first, as an index without a set changes nothing. The timer is
    // filled last so that it copies the interval after set 0 has been chosen.
    steps.SetInternalConfigSounds(0);
    steps.replayTimer = steps.replaySpeed;
    return steps;
}

}  // namespace tapway
