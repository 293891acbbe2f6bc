// Class name to view: looked up along the class's ancestry, nearest first.
#include "components/view_factory.h"

#include "vcl/component.h"

#include <QHash>

namespace components {
namespace {

// The table is built once, on the first call, as a function-local static. Keys are class names as
// the class info stores them, so the match is case-sensitive. Several names share a creator:
// TRichEdit and TRichEditViewer both get makeRichEditView, and TDesignComponent gets the tile
// view.
const QHash<QString, ViewCreator>& creators()
{
    static const QHash<QString, ViewCreator> table = {
        {"TCustomLabel", makeLabelView},
        {"TEdit", makeEditView},
        {"TMemo", makeMemoView},
        {"TRichEdit", makeRichEditView},
        {"TRichEditViewer", makeRichEditView},
        {"TButton", makeButtonView},
        {"TBitBtn", makeBitBtnView},
        {"TCheckBox", makeCheckBoxView},
        {"TRadioButton", makeRadioButtonView},
        {"TListBox", makeListBoxView},
        {"TComboBox", makeComboBoxView},
        {"TCustomPanel", makePanelView},
        {"TGroupBox", makeGroupBoxView},
        {"TRadioGroup", makeRadioGroupView},
        {"TNotebook", makeNotebookView},
        {"TPage", makePageView},
        {"TSpeedButton", makeSpeedButtonView},
        {"TImage", makeImageView},
        {"TImgBtn", makeImgBtnView},
        {"TCoolForm", makeCoolFormView},
        {"TShape", makeShapeView},
        {"TBevel", makeBevelView},
        {"TPaintBox", makePaintBoxView},
        {"TTrackBar", makeTrackBarView},
        {"TProgressBar", makeProgressBarView},
        {"TCustomHotKey", makeHotKeyView},
        {"TAnimate", makeAnimateView},
        {"TGradient", makeGradientView},
        {"TTextAnimator", makeTextAnimatorView},
        {"TTextFader", makeTextFaderView},
        {"TMarquee", makeMarqueeView},
        {"TScrollingCredits", makeScrollingCreditsView},
        {"TPicShow", makePicShowView},
        {"TDesignComponent", makeTileView},
        {"TWebBrowser", makeWebBrowserView},
        {"TShockwaveFlash", makeFlashView},
        {"TWindowsMediaPlayer", makeMediaPlayerView},
    };
    return table;
}

} // namespace

ComponentView* createView(vcl::Component& component, FormView& form, QWidget* parent)
{
    // Walks from the component's own class up through cls->parent until it is null, so the nearest
    // registered class wins. For example, a class derived from TCustomLabel with no entry of its
    // own gets makeLabelView.
    for (const vcl::ClassInfo* cls = &component.classInfo(); cls; cls = cls->parent) {
        const auto it = creators().constFind(QString::fromStdString(cls->name));
        if (it != creators().constEnd())
            return (*it)(component, form, parent);
    }
    // No class in the chain is registered, so the component gets a tile view, the same one
    // TDesignComponent is mapped to.
    return makeTileView(component, form, parent);
}

} // namespace components
