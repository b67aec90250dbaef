#pragma once

#include <QString>
#include <QWidget>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

// The class of a form as the code names it ("registers::frModemConfig"), whether or not it declares
// its own meta-object.
inline QString formClass(QWidget* form) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(typeid(*form).name(), nullptr, nullptr, &status), &std::free);
    return QString::fromLatin1(status == 0 ? name.get() : typeid(*form).name());
}
