// Wine's own floor for the small-files extraction benchmark: creates the
// files a manifest names, each with its size in bytes, with the plainest
// create-write-close loop (after the folders they lie in), and nothing else:
// no decoding, no attributes or times. Each file is created by its name
// relative to its open folder, the cheapest way Wine resolves a name (a full
// path is looked up again folder by folder for every file). What it takes
// beside 7zz is what any program pays under Wine for those files.
// Usage: write_files MANIFEST FOLDER
// MANIFEST: UTF-8 lines "SIZE RELATIVE-PATH", the path with backslashes.
// Exit code 0 when every file was written, 1 on the first failure (named on
// the standard error), 2 for wrong arguments.
#include <windows.h>

#include <cstdio>
#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "base/handles.h"
#include "base/text.h"
#include "files/relative_files.h"

namespace {

struct PlannedFile {
  std::wstring path;  // relative to the output folder
  unsigned long size = 0;
};

bool ReadManifest(const wchar_t* manifest, std::vector<PlannedFile>& files) {
  std::ifstream in(manifest);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t blank = line.find(' ');
    if (blank == std::string::npos) continue;
    files.push_back({Utf8ToWide(line.substr(blank + 1)), std::stoul(line.substr(0, blank))});
  }
  return true;
}

using OpenFolders = std::map<std::wstring, UniqueHandle>;  // by path below the output folder

// Creates every folder the files lie in, each once, before any file, and
// keeps each one open.
bool MakeFolders(const std::wstring& root, const std::vector<PlannedFile>& files, OpenFolders& folders) {
  const auto open = [&folders](const std::wstring& relative, const std::wstring& full) {
    UniqueHandle folder(CreateFileW(full.c_str(), FILE_LIST_DIRECTORY | FILE_TRAVERSE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!folder) return false;
    folders[relative] = std::move(folder);
    return true;
  };
  if (!open(L"", root)) return false;
  for (const PlannedFile& each : files) {
    for (size_t slash = each.path.find(L'\\'); slash != std::wstring::npos; slash = each.path.find(L'\\', slash + 1)) {
      const std::wstring folder = each.path.substr(0, slash);
      if (folders.count(folder)) continue;
      const std::wstring full = root + L'\\' + folder;
      if ((!CreateDirectoryW(full.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) || !open(folder, full)) {
        std::fprintf(stderr, "cannot create %ls: error %lu\n", folder.c_str(), GetLastError());
        return false;
      }
    }
  }
  return true;
}

bool WriteOne(const OpenFolders& folders, const std::wstring& path, const std::vector<char>& bytes,
              unsigned long size) {
  const size_t slash = path.rfind(L'\\');
  const std::wstring folder = slash == std::wstring::npos ? L"" : path.substr(0, slash);
  const std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
  UniqueHandle file;
  const RelativeOpen create = {GENERIC_WRITE, 0, FILE_OVERWRITE_IF, FILE_NON_DIRECTORY_FILE};
  const DWORD error = OpenRelative(folders.at(folder).Get(), name, create, &file);
  if (error != ERROR_SUCCESS) {
    SetLastError(error);
    return false;
  }
  DWORD written = 0;
  return WriteFile(file.Get(), bytes.data(), size, &written, nullptr) && written == size;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 2;
  std::vector<PlannedFile> files;
  if (!ReadManifest(argv[1], files)) {
    std::fprintf(stderr, "cannot read the manifest\n");
    return 2;
  }
  const std::wstring root = argv[2];
  unsigned long largest = 0;
  for (const PlannedFile& each : files) largest = std::max(largest, each.size);
  const std::vector<char> bytes(largest, 'x');
  OpenFolders folders;
  if (!MakeFolders(root, files, folders)) return 1;
  for (const PlannedFile& each : files) {
    if (!WriteOne(folders, each.path, bytes, each.size)) {
      std::fprintf(stderr, "failed at %ls: error %lu\n", each.path.c_str(), GetLastError());
      return 1;
    }
  }
  std::printf("%zu files\n", files.size());
  return 0;
}
