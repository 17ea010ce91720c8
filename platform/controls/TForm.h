#pragma once

#include "TCustomForm.h"

// The base class of the program's forms. A form class passes its resource name and its handler
// table up, and binds its members with Bind (see TCustomForm for how a form comes to be):
//
//     class TForm1 : public TForm {
//     public:
//         TButton *Button1 = Bind("Button1");
//         void Button1Click(TObject *Sender);
//         explicit TForm1(TComponent *Owner)
//             : TForm(Owner, "TFORM1", {Handler("Button1Click", &TForm1::Button1Click)}) {}
//     };
class TForm : public TCustomForm {
public:
    TForm(TComponent *owner, std::string_view resourceName, std::initializer_list<tw::FormHandler> handlers)
        : TCustomForm(owner, resourceName, handlers) {}
};
