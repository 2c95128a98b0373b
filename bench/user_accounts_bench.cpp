// Checking a new password of the longest allowed length (120 characters)
// against a dictionary of 100,000 words.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "vorlign/UserAccounts/DictionaryCheck.h"
#include "vorlign/UserAccounts/PasswordHash.h"
#include "vorlign/UserAccounts/RegExCheck.h"

namespace {

// Random lower-case words of 4 to 12 letters, one a line.
std::filesystem::path WriteDictionary(size_t words) {
  const auto path = std::filesystem::temp_directory_path() / ("vk-bench-dictionary-" + std::to_string(::getpid()));
  std::mt19937 gen(7);
  std::uniform_int_distribution<int> length(4, 12), letter('a', 'z');
  std::ofstream out(path, std::ios::binary);
  for (size_t i = 0; i < words; ++i) {
    std::string w(static_cast<size_t>(length(gen)), 'a');
    for (char& c : w) c = static_cast<char>(letter(gen));
    out << w << '\n';
  }
  return path;
}

void BM_ValidatePassword120(benchmark::State& state) {
  const auto path = WriteDictionary(100000);
  CDictionaryCheck& dictionary = CDictionaryCheck::GetInstance();
  dictionary.SetPath(path.string());
  dictionary.Load();
  std::filesystem::remove(path);
  if (PasswordRules().empty()) InitPasswordRules();
  // Digits and symbols: no part is a word, so every part is looked up.
  std::string password;
  for (int i = 0; password.size() < 120; ++i) password += std::to_string(i % 10) + "#";
  password.resize(120);
  std::string error;
  for (auto _ : state) benchmark::DoNotOptimize(ValidatePassword(password, error));
}
BENCHMARK(BM_ValidatePassword120)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
