#pragma once

#include "sales/gui/ReportLayout.h"

#include <QLabel>
#include <QPrinter>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QPrintPreviewWidget;
class QPushButton;

namespace sales {

// A tool button of the preview's strip: a picture in a frame drawn raised or pressed. The owner
// handles its mouse (the tag "*" while armed).
class ToolButtonBox : public QLabel {
    Q_OBJECT
public:
    explicit ToolButtonBox(QWidget* parent);
    void setPressed(bool pressed); // FrameBtn
    bool pressed() const { return down; }
    QString tag;

signals:
    void mouseDown(Qt::MouseButton button, QPointF at);
    void mouseMove(Qt::MouseButtons buttons, QPointF at);
    void mouseUp(Qt::MouseButton button, QPointF at);
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    bool down = false;
};

// The report form's print preview: a strip (the page count, the zoom, Print) over the preview of
// one document, which it pages itself. Print opens the platform's print dialog (its print-to-file
// writes a PDF).
class ReportPreview : public QWidget {
    Q_OBJECT
public:
    explicit ReportPreview(QWidget* parent);
    ~ReportPreview() override;

    // 0 portrait, 1 landscape; a value written holds until changed.
    int orientation() const;
    void setOrientation(int orientation);
    QPageLayout pageLayout() const;

    void setDocument(std::optional<ReportLayout> layout); // the preview shows it; nullopt: empty
    const ReportLayout* document() const { return doc ? &*doc : nullptr; }
    int pageCount() const;
    QPrinter& printer() { return *printerDevice; }

    ToolButtonBox* toolButton() const { return picBtn; }

    // The dialogs, replaceable by tests: true when the user confirmed.
    static std::function<bool(QPrinter&, QWidget*)>& pageSetupDialog();
    static std::function<bool(QPrinter&, QWidget*)>& printDialog();

    void print(); // the Print button

private:
    void showPageCount();
    std::unique_ptr<QPrinter> printerDevice;
    QPrintPreviewWidget* view = nullptr;
    QLabel* pages = nullptr;
    QComboBox* zoom = nullptr;
    QPushButton* printButton = nullptr;
    ToolButtonBox* picBtn = nullptr;
    std::optional<ReportLayout> doc;
};

} // namespace sales
