/*
 * Resolves resource paths to streams, bytes or text through a single backend held in process-wide
 * state. Loads and lookups first check the path with IsResourcePath, so a refused path never
 * reaches the backend. The backend is built lazily on the first call that needs it, which is why
 * setting a root only records the folder.
 */
#include "engine/core/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace engine {
namespace fs = std::filesystem;
namespace {

struct State {
    std::string root;
    std::unique_ptr<files::ResourceBackend> backend;
};

State& Current() {
    static State state;
    return state;
}

std::string Refused(std::string_view path) {
    return "resource path '" + std::string(path) + "' is not inside the resource folder";
}

}  // namespace

void Resources::SetRoot(std::string root) {
    State& s = Current();
    s.root = std::move(root);
    // Dropping the backend makes the next Backend() call build one for the new root; references
    // obtained from Backend() earlier dangle from here on.
    s.backend.reset();
}

void Resources::SetBackend(std::unique_ptr<files::ResourceBackend> backend) {
    State& s = Current();
    s.root.clear();
    s.backend = std::move(backend);
}

files::ResourceBackend& Resources::Backend() {
    State& s = Current();
    if (!s.backend) {
        // Works on a copy, so Root() stays empty when the folder came from the environment.
        std::string root = s.root;
        if (root.empty())
            if (const char* env = std::getenv("TAPWAY_RESOURCES")) root = env;
        s.backend = files::DirectoryBackend(root);
    }
    return *s.backend;
}

const std::string& Resources::Root() { return Current().root; }

std::string Resources::FindDefaultRoot(const std::string& executablePath) {
    if (const char* env = std::getenv("TAPWAY_RESOURCES"); env && *env) return env;
    std::error_code ec;
    const fs::path exe = fs::weakly_canonical(executablePath, ec);
    const fs::path dir = exe.parent_path();
    // For /opt/app/bin/game this tries /opt/app/bin/resources, then /opt/app/share/games/tapway.
    // The error_code overload turns a failed check into false instead of an exception.
    for (const fs::path& candidate : {dir / "resources", dir.parent_path() / "share" / "games" / "tapway"})
        if (fs::is_directory(candidate, ec)) return candidate.string();
    return (dir / "resources").string();
}

std::string Resources::PathOf(std::string_view relativePath) {
    if (!files::IsResourcePath(relativePath)) return {};
    return Backend().Describe(relativePath);
}

std::unique_ptr<files::Stream> Resources::Open(std::string_view relativePath, std::string* error) {
    if (!files::IsResourcePath(relativePath)) {
        if (error) *error = Refused(relativePath);
        return nullptr;
    }
    return Backend().Open(relativePath, error);
}

std::optional<std::string> Resources::LoadBytes(std::string_view relativePath, std::size_t cap,
                                                std::string* error) {
    auto stream = Open(relativePath, error);
    if (!stream) return std::nullopt;
    std::string why;
    auto bytes = files::ReadAll(*stream, cap, &why);
    // A failed stream's message is passed on unchanged; another refusal, such as exceeding the
    // cap, gets the resource's described path in front.
    if (!bytes && error) *error = stream->failed() ? why : Backend().Describe(relativePath) + ": " + why;
    return bytes;
}

std::optional<std::string> Resources::LoadText(std::string_view relativePath, std::string* error) {
    return LoadBytes(relativePath, kTextCap, error);
}

bool Resources::Exists(std::string_view relativePath) {
    return files::IsResourcePath(relativePath) && Backend().IsFile(relativePath);
}

}  // namespace engine
