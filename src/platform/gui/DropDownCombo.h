#pragma once

#include <QComboBox>

#include <functional>

// A drop-down list that tells its form when its list opens (the DropDown event of the forms).
//
// As a colour field it shows, while closed, a plain field of its palette's button colour and no text:
// the key colour lists paint themselves in the colour chosen.
namespace platform {

class DropDownCombo : public QComboBox {
public:
    explicit DropDownCombo(QWidget* parent = nullptr) : QComboBox(parent) {}
    std::function<void()> DropDown;
    void setColourField(bool on) {
        colourField = on;
        update();
    }
    void showPopup() override {
        if (DropDown) DropDown();
        QComboBox::showPopup();
    }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool colourField = false;
};

} // namespace platform
