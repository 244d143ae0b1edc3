// The members of std::string and std::wstring that the programs and the C++
// library's own objects call, instantiated here instead of linked from the
// library's string-inst objects.
//
// Those objects come whole: MinGW's link keeps every function that has an
// unwind-table entry, and each of them holds all ~200 members of its string
// type (about 33 KB apiece in the 32-bit installer). Defined here first,
// only the members named below and what they call are linked, and the
// library's objects are never pulled in. A member missing from this list
// costs nothing but size: the link then takes the library's whole object
// again, as it always did (tools/bench/size_report.py shows it).
#include <bits/c++config.h>

// The library's own switch for "no extern templates in basic_string" (it is
// what debug-mode builds use): within this file every member is
// instantiated in place rather than taken from the library.
#undef _GLIBCXX_EXTERN_TEMPLATE
#define _GLIBCXX_EXTERN_TEMPLATE -1

#include <string>

namespace std {
_GLIBCXX_BEGIN_NAMESPACE_CXX11

#define NEB_STRING_MEMBERS(C, S)                                                      \
  template S::basic_string(const S&);                                                 \
  template S::basic_string(S&&) noexcept;                                             \
  template void S::_M_dispose();                                                      \
  template S::pointer S::_M_create(S::size_type&, S::size_type);                      \
  template void S::_M_construct(S::size_type, C);                                     \
  template void S::_S_copy(C*, const C*, S::size_type);                               \
  template void S::_M_assign(const S&);                                               \
  template S& S::_M_append(const C*, S::size_type);                                   \
  template S& S::append(const S&);                                                    \
  template S& S::append(const C*);                                                    \
  template S& S::append(const C*, S::size_type);                                      \
  template S& S::insert(S::size_type, const S&);                                      \
  template S& S::insert(S::size_type, const C*);                                      \
  template void S::push_back(C);                                                      \
  template void S::reserve(S::size_type);                                             \
  template void S::resize(S::size_type);                                              \
  template void S::swap(S&) noexcept;                                                 \
  template S S::substr(S::size_type, S::size_type) const;                             \
  template int S::compare(const C*) const;                                            \
  template S::size_type S::find(C, S::size_type) const noexcept;                      \
  template S::size_type S::rfind(C, S::size_type) const noexcept;                     \
  template S::size_type S::find_first_of(const C*, S::size_type) const noexcept;      \
  template S::size_type S::find_last_of(const C*, S::size_type) const noexcept;

NEB_STRING_MEMBERS(char, basic_string<char>)
NEB_STRING_MEMBERS(wchar_t, basic_string<wchar_t>)

// What only the wide strings use.
using WideString = basic_string<wchar_t>;
template WideString::iterator WideString::end() noexcept;
template WideString::const_iterator WideString::end() const noexcept;
template WideString::reference WideString::back() noexcept;
template WideString::const_reference WideString::back() const noexcept;
template void WideString::pop_back() noexcept;
template void WideString::_M_set_length(WideString::size_type);
template void WideString::_M_erase(WideString::size_type, WideString::size_type);
template void WideString::_M_mutate(WideString::size_type, WideString::size_type, const wchar_t*,
                                    WideString::size_type);
template WideString& WideString::_M_replace(WideString::size_type, WideString::size_type, const wchar_t*,
                                            WideString::size_type);
template WideString& WideString::_M_replace_aux(WideString::size_type, WideString::size_type,
                                                WideString::size_type, wchar_t);
template WideString& WideString::replace(WideString::size_type, WideString::size_type, const wchar_t*,
                                         WideString::size_type);
template int WideString::compare(const WideString&) const;
template int WideString::compare(WideString::size_type, WideString::size_type, const wchar_t*) const;
template int WideString::compare(WideString::size_type, WideString::size_type, const WideString&) const;
template WideString::size_type WideString::find(const wchar_t*, WideString::size_type) const noexcept;
template WideString::size_type WideString::find(const wchar_t*, WideString::size_type, WideString::size_type) const
    noexcept;
template WideString::size_type WideString::find_first_not_of(wchar_t, WideString::size_type) const noexcept;

#undef NEB_STRING_MEMBERS

_GLIBCXX_END_NAMESPACE_CXX11
}  // namespace std

// _S_copy_chars cannot be named alone (a template of the same name takes the
// same arguments); taking its address in an explicit instantiation, where
// access is not checked, has it defined here all the same (the address is
// kept in a datum of external linkage, so that it is not optimised away).
namespace string_instantiations {

template <auto member>
struct DefinedMember {
  static constexpr auto address = member;
};

template struct DefinedMember<static_cast<void (*)(char*, const char*, const char*) noexcept>(
    &std::basic_string<char>::_S_copy_chars)>;
template struct DefinedMember<static_cast<void (*)(wchar_t*, const wchar_t*, const wchar_t*) noexcept>(
    &std::basic_string<wchar_t>::_S_copy_chars)>;

}  // namespace string_instantiations
