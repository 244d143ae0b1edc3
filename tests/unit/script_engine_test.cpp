/*
 * Tests the script engine's singleton while the fixture holds its lock, working on the Lua state
 * directly and through the engine's helpers. The cases check which libraries and globals are
 * opened, lock exclusivity, global reads with defaults, loading and refusing chunks, event calls,
 * SafeCall results, io number formats, GLibTab library loading, and the error report. Cases that
 * expect a report swap in a presenter that throws it back. Some also swap the allocator. Each swap
 * is undone, and the stack is reset to top_, before the case checks its results.
 */
#include "script/nebscript_engine.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <stdexcept>
#include <optional>
#include <string>
#include <thread>

#include "base/text.h"
#include "script/script_error.h"
#include "script/script_globals.h"
#include "tests/unit/locked_engine_test.h"

namespace {

using ScriptEngineTest = LockedEngineTest;

TEST_F(ScriptEngineTest, StandardLibrariesAndTypesAreOpenAsModules) {
  // Each listed name must be loaded as a module and also be that same table in _G. The name is the
  // assertion message, so a failure says which library is missing.
  ASSERT_TRUE(Run(R"(
    for _, name in ipairs{"_G", "package", "coroutine", "table", "io", "os", "string",
                          "bit32", "math", "debug", "AString", "WString", "RawBuffer",
                          "DllManager"} do
      assert(package.loaded[name] ~= nil, name)
      assert(_G[name] == package.loaded[name], name)
    end
    assert(getmetatable(GLibTab) == debug.getregistry().GlobalLibTableMetaTable)
    assert(type(debug.getregistry()._PRELOAD) == "table")
  )"));
}

// The engine opens no host function itself: its callers choose them.
TEST_F(ScriptEngineTest, HostFunctionsAreOpenedOnlyByTheCaller) {
  // Only string keys are tested. Any global whose name starts with "Lua_" fails the assertion,
  // which reports that name.
  ASSERT_TRUE(Run(R"(
    for name in pairs(_G) do
      assert(type(name) ~= "string" or name:sub(1, 4) ~= "Lua_", name)
    end
  )"));
}

// The engine's lock: held by this case's fixture, so another thread gets no
// access until it is let go, while this thread takes it again.
TEST_F(ScriptEngineTest, TheStateIsReachedOnlyThroughTheEnginesLock) {
  // TryLock runs on a new thread that is joined at once, so the result is read only after that
  // thread has finished.
  const auto triedFromAnotherThread = [] {
    bool got = false;
    std::thread([&got] { got = NEBScriptEngine::Instance().TryLock().has_value(); }).join();
    return got;
  };
  // The fixture still holds the lock here, so the other thread must be refused.
  EXPECT_FALSE(triedFromAnotherThread());
  EXPECT_TRUE(NEBScriptEngine::Instance().TryLock().has_value());
  // Resetting engine_ releases the fixture's lock, so the other thread can now take it.
  engine_.reset();
  EXPECT_TRUE(triedFromAnotherThread());
  // Takes the lock back, so the rest of the case and the fixture run with it held, as they
  // started.
  engine_.emplace(NEBScriptEngine::Instance().Lock());
}

TEST_F(ScriptEngineTest, GlobalsReadWithDefaultsForMissingValues) {
  // Sets one global of each kind: UTF-8 text, a fractional number, numeric text and the number 0.
  ASSERT_TRUE(Run("g_text = 'caf\xC3\xA9' g_number = 42.9 g_numeric_text = '17' g_flag = 0"));
  EXPECT_EQ(GetGlobalText(L, "g_text"), L"café");
  // A number read as text comes back in Lua's own string form. A missing global gives empty text.
  EXPECT_EQ(GetGlobalText(L, "g_number"), L"42.9");
  EXPECT_EQ(GetGlobalText(L, "g_missing"), L"");
  EXPECT_EQ(GetGlobalNumber(L, "g_number"), 43);  // rounded, as the 32-bit build does
  // Text that reads as a number converts. Text that does not, such as g_text, gives 0.
  EXPECT_EQ(GetGlobalNumber(L, "g_numeric_text"), 17);
  EXPECT_EQ(GetGlobalNumber(L, "g_text"), 0);
  // 0 is true in Lua, because only nil and false are false. A missing global reads as false.
  EXPECT_TRUE(GetGlobalFlag(L, "g_flag"));
  EXPECT_FALSE(GetGlobalFlag(L, "g_missing"));

  SetGlobalText(L, "g_set", L"D:\\应用");
  SetGlobalNumber(L, "g_set_number", -5);
  SetGlobalFlag(L, "g_set_flag", false);
  // The Lua literal spells the same path as UTF-8 bytes. The backslash is doubled once for C++ and
  // once for Lua.
  EXPECT_TRUE(Run("assert(g_set == 'D:\\\\\xE5\xBA\x94\xE7\x94\xA8') assert(g_set_number == -5)"
                  " assert(g_set_flag == false)"));
}

TEST_F(ScriptEngineTest, ChunksThatDoNotLoadFailWithoutRunning) {
  EXPECT_FALSE(Run("this is not lua ("));
  // A whole compiled chunk of this build runs; the same chunk claiming
  // another size_t width (the 32-bit layout has 4 where this one has 8) is
  // refused for its header alone.
  ASSERT_TRUE(Run("compiled_chunk = string.dump(function() foreign_chunk_ran = true end)"));
  // The chunk is copied into a std::string before the pop. The pointer lua_tolstring returns is
  // only good while the value stays on the stack.
  lua_getglobal(L, "compiled_chunk");
  size_t size = 0;
  const char* bytes = lua_tolstring(L, -1, &size);
  std::string chunk(bytes, size);
  lua_pop(L, 1);
  constexpr size_t kSizeTWidthByte = 8;
  // Checks that byte 8 holds this build's sizeof(size_t) before altering it, so the offset is
  // known to be right.
  ASSERT_EQ(chunk[kSizeTWidthByte], static_cast<char>(sizeof(size_t)));
  std::string foreign = chunk;
  // Swaps the width, 8 to 4 or 4 to 8. Every other byte stays as dumped.
  foreign[kSizeTWidthByte] = sizeof(size_t) == 8 ? 4 : 8;
  EXPECT_FALSE(NEBScriptEngine::Instance().DoBufferLua(foreign.data(), foreign.size(), "foreign"));
  // The flag is still unset, so the function body never ran.
  EXPECT_FALSE(GetGlobalFlag(L, "foreign_chunk_ran"));
  EXPECT_TRUE(NEBScriptEngine::Instance().DoBufferLua(chunk.data(), chunk.size(), "native"));
  EXPECT_TRUE(GetGlobalFlag(L, "foreign_chunk_ran"));
}

TEST_F(ScriptEngineTest, MissingResourceFails) {
  // No resource has that type and name, so DoResLua returns false.
  EXPECT_FALSE(NEBScriptEngine::Instance().DoResLua(L"LUA", L"NO_SUCH.LUAC"));
}

TEST_F(ScriptEngineTest, EventsThatAreNotFunctionsAreSkipped) {
  ASSERT_TRUE(Run("event_calls = 0 NotAFunction = 5 function CountedEvent() event_calls = event_calls + 1 end"));
  // A missing global and a non-function are skipped without an error. Only CountedEvent runs, so
  // the counter ends at 1.
  CallScriptEvent("NoSuchEvent");
  CallScriptEvent("NotAFunction");
  CallScriptEvent("CountedEvent");
  EXPECT_EQ(GetGlobalNumber(L, "event_calls"), 1);
}

TEST_F(ScriptEngineTest, SafeCallLeavesAskedResults) {
  ASSERT_TRUE(Run("function Pair(a) return a, a * 2 end"));
  lua_getglobal(L, "Pair");
  lua_pushinteger(L, 21);
  // Calls Pair with one argument and asks for two results. They are left at -2 (21) and -1 (42)
  // until popped.
  ASSERT_EQ(NEBScriptEngine::Instance().SafeCall(1, 2), LUA_OK);
  EXPECT_EQ(lua_tointeger(L, -2), 21);
  EXPECT_EQ(lua_tointeger(L, -1), 42);
  lua_pop(L, 2);
}

// Numbers are read by the system runtime's scanf and written by MinGW's
// formatter: a file written by io.write reads back through io.read("*n").
TEST_F(ScriptEngineTest, TheIoLibraryWritesAndReadsNumbers) {
  char folder[MAX_PATH];
  ASSERT_NE(GetTempPathA(MAX_PATH, folder), 0u);
  std::string path = std::string(folder) + "neb_io_numbers.txt";
  // Forward slashes are used because the path is pasted into a Lua quoted string, where a
  // backslash would start an escape.
  for (char& c : path) c = c == '\\' ? '/' : c;
  // The exact text shows -3 written as an integer and 1e15 as 1e+15. Reading "*n" skips leading
  // blanks and the newline, and reads "12.5e1" as 125. At "words" it returns nil and leaves the
  // word unread.
  ASSERT_TRUE(Run("local path = '" + path + R"('
    local out = assert(io.open(path, "w"))
    out:write("  12.5e1\n", -3, " ", 1e15, " ", 0.1, " 7 words")
    out:close()
    local text = assert(io.open(path, "r"))
    assert(text:read("*a") == "  12.5e1\n-3 1e+15 0.1 7 words", "written")
    text:close()
    local numbers = assert(io.open(path, "r"))
    local a, b, c, d, e = numbers:read("*n", "*n", "*n", "*n", "*n")
    assert(a == 125 and b == -3 and c == 1e15 and d == 0.1 and e == 7, "read")
    assert(numbers:read("*n") == nil, "a word is no number")
    assert(numbers:read("*a") == "words", "the word is left")
    numbers:close()
    os.remove(path)
  )"));
}

TEST_F(ScriptEngineTest, GLibTabLoadsEachLibraryOnce) {
  // The first access loads kernel32 as userdata with the DllManager metatable and stores it in the
  // table, so rawget and later reads return the same object. The ".dll" form of the name also
  // resolves.
  EXPECT_TRUE(Run(R"(
    local k = GLibTab.kernel32
    assert(type(k) == "userdata")
    assert(getmetatable(k) == debug.getregistry().DllManagerMetaTable)
    assert(rawget(GLibTab, "kernel32") == k)
    assert(GLibTab.kernel32 == k)
    assert(GLibTab["kernel32.dll"] ~= nil)
  )"));
}

TEST_F(ScriptEngineTest, GLibTabRefusesOtherKeysAndRemembersNoFailure) {
  // Table and boolean keys give nil. An unknown library name or a number gives nil and leaves no
  // raw entry behind.
  EXPECT_TRUE(Run(R"(
    assert(GLibTab[{}] == nil)
    assert(GLibTab[true] == nil)
    assert(GLibTab.no_such_library_here == nil)
    assert(rawget(GLibTab, "no_such_library_here") == nil)
    assert(GLibTab[12345] == nil)
    assert(rawget(GLibTab, 12345) == nil)
  )"));
}

// The report as the engine's handler builds it, captured by a handler of the
// test's own at the same depth.
int CaptureReport(lua_State* L) {
  // Runs as lua_pcall's message handler, with the error value on the stack. The UTF-8 report it
  // returns becomes the value pcall leaves.
  const std::wstring report = BuildScriptErrorReport(L);
  const std::string utf8 = WideToUtf8(report);
  lua_pushlstring(L, utf8.data(), utf8.size());
  return 1;
}

TEST_F(ScriptEngineTest, ErrorReportShowsTheMessageAndTheCallStack) {
  const std::string code =
      "local function inner() error('bad thing') end\n"
      "function outer() inner() end\n"
      "outer()\n";
  // The handler is pushed before the chunk, so at pcall time it sits at index -2.
  lua_pushcfunction(L, CaptureReport);
  ASSERT_EQ(luaL_loadbuffer(L, code.data(), code.size(), "=chunk"), LUA_OK);
  ASSERT_NE(lua_pcall(L, 0, 0, -2), LUA_OK);
  const std::string report = lua_tostring(L, -1);
  // Pops the report and the handler, leaving the stack as before.
  lua_pop(L, 2);

  EXPECT_EQ(report,
            "chunk:1: bad thing\n"
            "      <call stack>\n"
            "-> | unknown : line -1 [=[C] : line -1]\n"
            "--  | error() : line -1 [=[C] : line -1]\n"
            "--  | inner() : line 1 [=chunk : line 1]\n"
            "--  | outer() : line 2 [=chunk : line 2]\n"
            "--  | unknown : line 3 [=chunk : line 0]\n"
            "\xE8\xAF\xB7\xE5\x90\x91\xE6\x88\x91\xE4\xBB\xAC\xE5\x8F\x8D\xE9\xA6\x88\xE4\xBB\xA5"
            "\xE4\xB8\x8A\xE9\x94\x99\xE8\xAF\xAF\xE4\xBF\xA1\xE6\x81\xAF\xEF\xBC\x8C\xE4\xBB\xA5"
            "\xE4\xBE\xBF\xE6\x88\x91\xE4\xBB\xAC\xE6\x94\xB9\xE5\x96\x84\xE4\xBA\xA7\xE5\x93\x81"
            "\xE8\xB4\xA8\xE9\x87\x8F\xEF\xBC\x81");
}

TEST_F(ScriptEngineTest, ErrorReportKeepsTheScriptsChineseText) {
  // Before: the UTF-8 message went through the ANSI code page ("?" or
  // mojibake on every machine, Chinese ones included).
  const std::string code = "error('\xE5\xAE\x89\xE8\xA3\x85\xE5\xA4\xB1\xE8\xB4\xA5')\n";  // 安装失败
  lua_pushcfunction(L, CaptureReport);
  ASSERT_EQ(luaL_loadbuffer(L, code.data(), code.size(), "=chunk"), LUA_OK);
  ASSERT_NE(lua_pcall(L, 0, 0, -2), LUA_OK);
  const std::string report = lua_tostring(L, -1);
  lua_pop(L, 2);
  // rfind(…, 0) == 0 is a starts-with check: the message's bytes must open the report unchanged.
  EXPECT_EQ(report.rfind("chunk:1: \xE5\xAE\x89\xE8\xA3\x85\xE5\xA4\xB1\xE8\xB4\xA5\n", 0), 0u) << report;
}

// A report that reaches the presenter is handed back to the test.
struct PresentedReport {
  std::wstring text;
};
// Throws the report so it leaves RunProtected and reaches the test's catch.
[[noreturn]] void ThrowReport(const std::wstring& report) { throw PresentedReport{report}; }

TEST_F(ScriptEngineTest, ACppExceptionInNativeWorkOnTheStateEndsInTheReport) {
  // Restored to FailOnReport at 631, so any later unexpected report fails the test.
  SetScriptErrorPresenter(ThrowReport);
  // A lambda that captures nothing converts to a lua_CFunction.
  const lua_CFunction throwing = [](lua_State*) -> int { throw std::runtime_error("native failure"); };
  std::wstring report;
  try {
    RunProtected(L, throwing, nullptr, 0);
  } catch (const PresentedReport& presented) {
    report = presented.text;
  }
  SetScriptErrorPresenter(FailOnReport);
  // The failed call may leave values on the stack, so it is reset to the fixture's saved height.
  lua_settop(L, top_);
  EXPECT_EQ(report.rfind(L"unexpected failure in native code\n", 0), 0u) << WideToUtf8(report);
}

// The engine's allocator, refusing every growth while `g_refuse` is set.
lua_Alloc g_realAllocator = nullptr;
void* g_realAllocatorData = nullptr;
bool g_refuse = false;
// Refuses only growth: a new block (no block, old size counted as 0) or a larger resize. Asking 32
// bytes for a new block fails, while shrinking 64 to 16 or freeing passes.
void* RefusingAllocator(void* data, void* block, size_t oldSize, size_t newSize) {
  if (g_refuse && newSize > (block ? oldSize : 0)) return nullptr;
  return g_realAllocator(data, block, oldSize, newSize);
}

TEST_F(ScriptEngineTest, MemoryRunningOutInAGlobalReadEndsInTheReport) {
  ASSERT_TRUE(Run("g_memory_number = 12.5"));
  SetScriptErrorPresenter(ThrowReport);
  // Keeps the real allocator and its data, to forward to and to restore.
  g_realAllocator = lua_getallocf(L, &g_realAllocatorData);
  lua_setallocf(L, RefusingAllocator, g_realAllocatorData);
  std::wstring report;
  // Refusal starts only just before the read, so the setup above could allocate.
  g_refuse = true;
  try {
    GetGlobalText(L, "g_memory_number");  // the number's text needs memory
  } catch (const PresentedReport& presented) {
    report = presented.text;
  }
  // Everything is undone before the check, so the rest of the case and the fixture allocate and
  // report as usual.
  g_refuse = false;
  lua_setallocf(L, g_realAllocator, g_realAllocatorData);
  SetScriptErrorPresenter(FailOnReport);
  lua_settop(L, top_);
  EXPECT_EQ(report.rfind(L"not enough memory\n", 0), 0u) << WideToUtf8(report);
}

TEST_F(ScriptEngineTest, ErrorReportOfANonStringErrorValue) {
  lua_pushcfunction(L, CaptureReport);
  const std::string code = "error({})";
  ASSERT_EQ(luaL_loadbuffer(L, code.data(), code.size(), "=chunk"), LUA_OK);
  ASSERT_NE(lua_pcall(L, 0, 0, -2), LUA_OK);
  const std::string report = lua_tostring(L, -1);
  lua_pop(L, 2);
  // The error value is a table, so the report opens with Lua's "table: " form.
  EXPECT_EQ(report.rfind("table: ", 0), 0u) << report;
}

}  // namespace
