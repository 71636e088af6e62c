// Save Picture at Size…: the picture of the surface shown, drawn again off
// screen at a size the user chooses and written as PNG, the file
// linpersp-render writes for its inputs with --size. The picture keeps the
// view: its window grows or shrinks around its centre, the pixels per unit
// unchanged (view/SameViewAtSize.h), so that the surface stands where it
// stood in the picture shown, as large as it was, with more or less margin.
#pragma once

#include "core/JobControl.h"
#include "view/PassInputs.h"

#include <QDialog>
#include <QObject>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>
#include <string>

class PassRunner;
class QAction;
class QMenu;
class QSpinBox;
class ViewWindow;

// The largest width and height, as --size takes them.
inline constexpr int kMaxPictureSide = 16384;

// The inputs of a picture of width x height pixels that shows what the
// picture of shown pixels drawn from inputs shows. Bounds that are no
// numbers stay, and the top bound is completed for the size instead.
struct SizedInputs {
    PassInputs inputs;
    bool completeTopBound = false;
};
SizedInputs InputsAtSize(const PassInputs& inputs, QSize shown, int width, int height);

// Draws the inputs, drawn on screen at the size shown, again at width x
// height with the same view, and writes the PNG to path, carrying the
// inputs it was drawn from. Without inputs (nothing drawn yet) the picture
// is white. Returns an empty string, or why the file was not written
// (memory that ran out among the reasons). A drawing stopped by the control
// writes nothing and returns an empty string.
std::string WritePictureAtSize(const std::optional<PassInputs>& inputs, QSize shown, int width,
                               int height, const std::string& path, JobControl& control);

// The dialog that asks for the size: two spin boxes from 1 to the largest.
class PictureSizeDialog : public QDialog {
    Q_OBJECT
  public:
    PictureSizeDialog(QWidget* parent, QSize current);
    QSize Size() const;

    QSpinBox* Width = nullptr;
    QSpinBox* Height = nullptr;
};

class PictureAtSizeAction : public QObject {
    Q_OBJECT
  public:
    // Owned by the view window; askPath asks for the file name, as Save
    // Picture does (an empty name when the user cancels).
    PictureAtSizeAction(ViewWindow& view, std::function<QString()> askPath, PassRunner& runner);

    QAction* Action = nullptr;
    // Asks for the size, starting from the window's picture; nothing when
    // the user cancels. The size dialog unless replaced (as the tests do).
    std::function<std::optional<QSize>(QSize)> AskSize;
    // The message that refuses a picture of the size, drawn with the
    // settings, that cannot fit in memory; empty when it fits.
    // PictureFitMessage unless replaced (as the tests do).
    std::function<std::string(QSize, const DrawSettings&)> FitMessage;

    // Writes the picture of the surface shown at the size, drawn on a
    // thread of its own with a progress box; an error box and false on
    // failure, false and no file when the user cancels. A picture that
    // cannot fit is refused before it is drawn.
    bool Save(const QString& path, QSize size);

  private:
    // An error box when a picture of the size cannot fit.
    bool Refused(QSize size);

    ViewWindow& view_;
    std::function<QString()> askPath_;
    PassRunner& runner_;
};

// Adds "Save Picture at Size…" to the menu; the action is made at the first
// call for a view window and shared by later ones.
PictureAtSizeAction& AddSavePictureAtSizeAction(QMenu& menu, ViewWindow& view,
                                                const std::function<QString()>& askPath,
                                                PassRunner& runner);
