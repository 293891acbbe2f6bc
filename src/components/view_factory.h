// The one factory of views: the view class that shows a component class. A class without a view of
// its own takes its nearest ancestor's; a class the factory does not know at all (or a non-visual
// component) gets a tile with its class name.
#pragma once

#include "components/component_view.h"

namespace components {

ComponentView* createView(vcl::Component& component, FormView& form, QWidget* parent);

// The creators of the view families (each defined in its family's file).
using ViewCreator = ComponentView* (*)(vcl::Component&, FormView&, QWidget*);

ComponentView* makeLabelView(vcl::Component&, FormView&, QWidget*);
ComponentView* makeEditView(vcl::Component&, FormView&, QWidget*);
ComponentView* makeMemoView(vcl::Component&, FormView&, QWidget*);
ComponentView* makeRichEditView(vcl::Component&, FormView&, QWidget*);
ComponentView* makeButtonView(vcl::Component&, FormView&, QWidget*);
ComponentView* makeCheckBoxView(vcl::Component&, FormView&, QWidget*);
ComponentView* makeRadioButtonView(vcl::Component&, FormView&, QWidget*);
ComponentView* makeListBoxView(vcl::Component&, FormView&, QWidget*);
ComponentView* makeComboBoxView(vcl::Component&, FormView&, QWidget*);

ComponentView* makePanelView(vcl::Component&, FormView&, QWidget*);
ComponentView* makeGroupBoxView(vcl::Component&, FormView&, QWidget*);
ComponentView* makeRadioGroupView(vcl::Component&, FormView&, QWidget*);
ComponentView* makeNotebookView(vcl::Component&, FormView&, QWidget*);
ComponentView* makePageView(vcl::Component&, FormView&, QWidget*);

ComponentView* makeBitBtnView(vcl::Component&, FormView&, QWidget*);
ComponentView* makeSpeedButtonView(vcl::Component&, FormView&, QWidget*);

ComponentView* makeImageView(vcl::Component&, FormView&, QWidget*);
ComponentView* makeImgBtnView(vcl::Component&, FormView&, QWidget*);
ComponentView* makeCoolFormView(vcl::Component&, FormView&, QWidget*);
ComponentView* makeShapeView(vcl::Component&, FormView&, QWidget*);
ComponentView* makeBevelView(vcl::Component&, FormView&, QWidget*);
ComponentView* makePaintBoxView(vcl::Component&, FormView&, QWidget*);

ComponentView* makeTrackBarView(vcl::Component&, FormView&, QWidget*);
ComponentView* makeProgressBarView(vcl::Component&, FormView&, QWidget*);
ComponentView* makeHotKeyView(vcl::Component&, FormView&, QWidget*);
ComponentView* makeAnimateView(vcl::Component&, FormView&, QWidget*);

ComponentView* makeGradientView(vcl::Component&, FormView&, QWidget*);
ComponentView* makeTextAnimatorView(vcl::Component&, FormView&, QWidget*);
ComponentView* makeTextFaderView(vcl::Component&, FormView&, QWidget*);
ComponentView* makeMarqueeView(vcl::Component&, FormView&, QWidget*);
ComponentView* makeScrollingCreditsView(vcl::Component&, FormView&, QWidget*);
ComponentView* makePicShowView(vcl::Component&, FormView&, QWidget*);

ComponentView* makeTileView(vcl::Component&, FormView&, QWidget*);
ComponentView* makeWebBrowserView(vcl::Component&, FormView&, QWidget*);
ComponentView* makeFlashView(vcl::Component&, FormView&, QWidget*);
ComponentView* makeMediaPlayerView(vcl::Component&, FormView&, QWidget*);

} // namespace components
