// The members of the C++ library's older, reference-counted std::string
// that its exception classes (std::logic_error, std::runtime_error and
// their kind) use, instantiated here for the reason string_instantiations.cpp
// gives: otherwise the library's cow-string-inst object, all of it, comes
// with the first exception class a program constructs.
#define _GLIBCXX_USE_CXX11_ABI 0

#include <bits/c++config.h>

#undef _GLIBCXX_EXTERN_TEMPLATE
#define _GLIBCXX_EXTERN_TEMPLATE -1

#include <string>

namespace std {

using CountedString = basic_string<char>;
template CountedString& CountedString::assign(const CountedString&);
template void CountedString::swap(CountedString&);
template char* CountedString::_S_construct(CountedString::size_type, char, const allocator<char>&);
template CountedString::_Rep* CountedString::_Rep::_S_create(CountedString::size_type, CountedString::size_type,
                                                             const allocator<char>&);
template char* CountedString::_Rep::_M_clone(const allocator<char>&, CountedString::size_type);
template void CountedString::_Rep::_M_dispose(const allocator<char>&);
template void CountedString::_Rep::_M_destroy(const allocator<char>&) throw();

}  // namespace std
