#pragma once

#include <QComboBox>

#include <functional>

// A drop-down list that tells its form when its list opens (the DropDown event of the forms).
namespace platform {

class DropDownCombo : public QComboBox {
public:
    explicit DropDownCombo(QWidget* parent = nullptr) : QComboBox(parent) {}
    std::function<void()> DropDown;
    void showPopup() override {
        if (DropDown) DropDown();
        QComboBox::showPopup();
    }
};

} // namespace platform
