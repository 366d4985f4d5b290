/*
 * Implements the test helpers: a user interface that logs each question and replays queued
 * answers, a uniquely named temporary directory deleted with its contents, and whole-file byte
 * reading and writing.
 */
#include "support/TestSupport.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <unistd.h>

namespace gelmira::testing {

Answer ScriptedUserInterface::Ask(const Message& title, const Message& text, Buttons buttons,
                                  Icon icon) {
    // The question is recorded before answering, so AskedKeys includes scripted questions too.
    Asked.push_back(AskedMessage{title, text, buttons, icon});
    if (!Script.empty()) {
        const Answer answer = Script.front();
        Script.pop_front();
        return answer;
    }
    // With the script empty, Ok and OkCancel yield Ok; any other button set yields Yes.
    return buttons == Buttons::Ok || buttons == Buttons::OkCancel ? Answer::Ok : Answer::Yes;
}

std::vector<std::string> ScriptedUserInterface::AskedKeys() const {
    std::vector<std::string> keys;
    for (const AskedMessage& asked : Asked) {
        for (std::string& key : asked.Text.Keys()) {
            keys.push_back(std::move(key));
        }
    }
    return keys;
}

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    const auto base = std::filesystem::temp_directory_path();
    // The counter advances on every attempt, skipping names left by an earlier run with the same
    // process id.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        auto candidate =
            base / ("gelmira-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary directory");
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Owner permissions are restored first so remove_all can enter directories a test locked;
    // errors are ignored so the destructor never throws.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened yields an empty string.
    return std::string{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace gelmira::testing
