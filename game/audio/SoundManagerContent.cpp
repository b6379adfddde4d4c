/*
 * Creates the sound manager and the footstep component and fills them with sources, clips and
 * playlists. Each source sits on its own child object, made by AddSource. Effects and music both
 * go through CachedClip, which keeps one clip per resolved path and differs only in whether the
 * file is loaded or streamed.
 */
#include "game/audio/SoundManagerContent.h"

#include <map>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"

namespace tapway {
namespace {

engine::AudioSource& AddSource(engine::Object& parent, const char* name, std::string_view clipFile,
                               float volume, bool loop = false) {
    engine::Object& child = engine::CreateObject(name, &parent.transform());
    auto& source = child.AddComponent<engine::AudioSource>();
    // Sources stay silent until they are told to play, so creating the objects makes no sound.
    source.playOnAwake = false;
    source.volume = volume;
    source.loop = loop;
    // An empty name leaves the source without a clip, for sources that get one with each play or
    // when a track starts.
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
    // The key is the resolved path and does not include the stream flag. A file requested both
    // ways keeps the form of its first successful request, so effects and music need separate
    // files.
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
    // The check comes before anything is created: a second call returns the live manager, adds no
    // objects and ignores its parent argument.
    if (SoundManager* live = SoundManager::Instance()) return *live;
    engine::Object& object = engine::CreateObject("SoundManager", parent);
    auto& manager = object.AddComponent<SoundManager>();
    manager.clickSoundSource = AddSource(object, "ClickSound", "click.wav", 0.7f);
    manager.pickupSoundSource = AddSource(object, "PickupSound", "", 0.8f);
    manager.winLevelSoundSource = AddSource(object, "WinLevelSound", "level_won.wav", 0.9f);
    manager.winChapterSoundSource = AddSource(object, "WinChapterSound", "chapter_won.wav", 0.9f);
    manager.winWorldSoundSource = AddSource(object, "WinWorldSound", "world_won.wav", 0.9f);
    manager.loseLevelSoundSource = AddSource(object, "LoseLevelSound", "level_lost.wav", 0.9f);
    manager.characterSoundSource = AddSource(object, "CharacterSound", "", 0.8f);
    // The source repeats the track by itself, while the manager's Update only counts the passes
    // and decides when to change the clip.
    manager.gameMusicSource = AddSource(object, "GameMusic", "", 1.0f, /*loop=*/true);
    // One loop before the change means two passes of each track, since the manager switches when
    // the count exceeds this value.
    manager.gameMusicLoopsBeforeChange = 1;
    manager.mainMusicLoopsBeforeChange = 1;
    manager.characterTurnSound = SoundClip("turn.wav");
    manager.characterJumpSound = SoundClip("jump.wav");
    manager.diamondPickupSound = SoundClip("diamond.wav");
    manager.artefactPickupSound = SoundClip("artefact.wav");
    manager.mainMenuMusics = Tracks({"music_menu_1.wav", "music_menu_2.wav"});
    manager.gameplayMusics = Tracks({"music_gameplay_1.wav", "music_gameplay_2.wav"});
    return manager;
}

// At speed 2.3 the light set steps every 0.7 / 2.3, about 0.30 seconds, and the heavy one every
// 0.8 / 2.3, about 0.35. The last two numbers of each set are its lowest and highest pitch. The
// order matters, because sets are chosen by index.
std::vector<CharacterFootstepSounds::AllCharacterConfig> FootstepSets() {
    // Intervals at speed 1; a level runs at about 2.3, so about three steps a second.
    CharacterFootstepSounds::AllCharacterConfig light{
        "Light feet", Clips({"step_soft_1.wav", "step_soft_2.wav", "step_soft_3.wav", "step_soft_4.wav"}),
        0.7f, 0.9f, 1.1f};
    CharacterFootstepSounds::AllCharacterConfig heavy{
        "Metal feet", Clips({"step_metal_1.wav", "step_metal_2.wav", "step_metal_3.wav", "step_metal_4.wav"}),
        0.8f, 0.85f, 1.0f};
    return {light, heavy};
}

CharacterFootstepSounds& AddFootstepSounds(engine::Object& character) {
    auto& source = AddSource(character, "Footsteps", "", 0.5f);
    auto& steps = character.AddComponent<CharacterFootstepSounds>();
    steps.footstepSource = source;
    steps.allCharacterConfigClasses = FootstepSets();
    // The sets must be assigned before this call; with an empty list, index 0 would only be logged
    // and the character would have no steps.
    steps.SetInternalConfigSounds(0);
    // Follows the choice of set, which has just changed replaySpeed from its default 0.2 to 0.7,
    // so the timer begins at the interval actually in use.
    steps.replayTimer = steps.replaySpeed;
    return steps;
}

}  // namespace tapway
