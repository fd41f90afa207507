#pragma once

#include <memory>
#include <span>

// A window and its components as data: every length is in pixels at 96 pixels per inch and the
// design text height; the form scales them once, when it is made.

class TControl;
struct TControlPlace;
struct TComponentSettings;

// Makes the component's control: MakeControl<TButton>, say. A control of a new kind is a class
// of its own, named so in the description's line.
using TControlMaker = std::unique_ptr<TControl> (*)(const TComponentSettings& settings, const TControlPlace& place);

struct TComponentSettings {
    TControlMaker make;
    const wchar_t* name;
    int left, top, width, height;
    const wchar_t* text = nullptr;
    std::span<const wchar_t* const> items = {}; // list entries, in order
    const wchar_t* picture = nullptr;           // name of an RCDATA resource holding a JPEG
    int tabOrder = -1;                          // -1: takes no focus
    int itemHeight = 0;
    int dropDownCount = 0;
};

struct TWindowSettings {
    const wchar_t* className; // also the window class's name
    const wchar_t* caption;
    int clientWidth, clientHeight;
    const wchar_t* fontName;
    int fontHeight;       // negative: character height
    int designTextHeight; // the font's text height the layout was made for
};

class TObject;

template <typename Form>
using TNotifyMethod = void (Form::*)(TObject& sender);

template <typename Form>
struct TComponentDescription {
    TComponentSettings settings;
    TNotifyMethod<Form> onClick = nullptr;
};

// The components that a game pad works, by name: its up and down step the list, its maker's
// confirm or start (PadLayouts.h) presses the button.
struct TPadSettings {
    const wchar_t* list = nullptr;
    const wchar_t* button = nullptr;
};

template <typename Form>
struct TFormDescription {
    TWindowSettings window;
    TNotifyMethod<Form> onCreate;
    std::span<const TComponentDescription<Form>> components; // in creation order
    TPadSettings pad = {};
};
