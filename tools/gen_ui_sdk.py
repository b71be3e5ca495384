#!/usr/bin/env python3
"""Writes the ad SDK's dialog templates (assets/Prefabs/, resources "Prefabs/<Name>") and their
art (assets/UI/Sdk) in the UI kit's look: the consent question, the quit window, the quit
dialog with a promo, the promo window of the own interstitial, the five-star rating dialog and
the short wait before an interstitial.

Each template displays by itself: its root is a canvas drawn over the game's windows, whether it
is made at the scene's top level or under the game's canvas, with a shade reaching the window's
edges that also keeps touches from what lies below. The root starts switched off; showing the
dialog switches it on.

Run from the repository root:  python3 tools/gen_ui_sdk.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_ui import PALETTE as P, rgrad, vgrad, write_piece  # noqa: E402
from gen_ui_deal import (INK, ROOT, WHITE, button, image, node, rect, text,  # noqa: E402
                         write, FULL)

ART = os.path.join(ROOT, "UI", "Sdk")
PREFABS = os.path.join(ROOT, "Prefabs")
SORTING = 900  # over every window of the game
SW = 8


def stroke(width=SW):
    return f'stroke="{P["ink"]}" stroke-width="{width}" stroke-linejoin="round" stroke-linecap="round"'

# ---------------------------------------------------------------------------------------------
# Art

def shield():
    # The consent question's picture: a blue shield with a white tick, over a soft glow.
    s = 260
    defs = vgrad("sh", P["blue"], P["blue_dark"]) + rgrad("gl", P["gold_light"], P["cream"], 0.5, 0.5, 0.5)
    d = "M130 28 L220 60 C220 140 196 196 130 236 C64 196 40 140 40 60 Z"
    body = f'<circle cx="130" cy="132" r="126" fill="url(#gl)" opacity="0.55"/>'
    body += f'<path d="{d}" transform="translate(0 10)" fill="{P["ink"]}"/>'
    body += f'<path d="{d}" fill="url(#sh)" {stroke()}/>'
    body += f'<path d="M130 44 L204 70 C204 100 200 124 192 146 L130 146 Z" fill="#ffffff" opacity="0.22"/>'
    tick = "M88 130 L118 160 L174 100"
    body += f'<path d="{tick}" fill="none" stroke="{P["ink"]}" stroke-width="38" stroke-linecap="round" stroke-linejoin="round"/>'
    body += f'<path d="{tick}" fill="none" stroke="#ffffff" stroke-width="22" stroke-linecap="round" stroke-linejoin="round"/>'
    write_piece(ART, "Shield", s, s, body, defs)


def waving_fish():
    # The quit window's picture: the tank's orange fish looking up at the player, a wave beside it.
    s = 260
    defs = vgrad("fb", P["orange"], P["orange_dark"]) + rgrad("gl", P["sea_light"], P["cream"], 0.5, 0.5, 0.5)
    body = f'<circle cx="130" cy="130" r="126" fill="url(#gl)" opacity="0.6"/>'
    body += f'<path d="M190 130 L240 92 L236 168 Z" fill="url(#fb)" {stroke()}/>'
    body += f'<ellipse cx="120" cy="138" rx="84" ry="62" fill="{P["ink"]}"/>'
    body += f'<ellipse cx="120" cy="130" rx="84" ry="62" fill="url(#fb)" {stroke()}/>'
    body += f'<path d="M112 70 C118 96 118 164 112 190" fill="none" stroke="#ffffff" stroke-width="16"/>'
    body += f'<path d="M112 70 C118 96 118 164 112 190" fill="none" {stroke(5)} opacity="0.6"/>'
    body += f'<circle cx="74" cy="116" r="16" fill="#ffffff" {stroke(5)}/><circle cx="70" cy="114" r="8" fill="{P["ink"]}"/>'
    body += f'<path d="M52 148 Q64 160 78 150" fill="none" {stroke(6)}/>'
    body += f'<ellipse cx="96" cy="92" rx="22" ry="9" fill="#ffffff" opacity="0.45" transform="rotate(-20 96 92)"/>'
    for x, y, r in ((48, 54, 12), (30, 26, 8), (60, 18, 6)):
        body += f'<circle cx="{x}" cy="{y}" r="{r}" fill="#ffffff" opacity="0.85" {stroke(4)}/>'
    write_piece(ART, "Goodbye", s, s, body, defs)

# ---------------------------------------------------------------------------------------------
# Templates

def message(key, width, height):
    return node("Message", rect(size=(width, height)),
                [dict(text(key, 46, INK, bold=False, outline=False), wrap=True)])


def root_with(name, component, children):
    shade = node("Shade", dict(rect(**FULL), fillsWindow=True), [image("UI/Kit/Dim", raycast=True)])
    root = node(name, rect(**FULL),
                [{"type": "Canvas", "overrideSorting": True, "sortingOrder": SORTING}, component],
                [shade] + children, active=False)
    write(os.path.join(PREFABS, name + ".json"), root)


def corner_close(name):
    # The kit's round red cross, over the panel's top right corner.
    close = button(name, "Red", (-10, -10), (140, 140), anchor=(1, 1))
    close["components"][0]["sprite"] = "UI/Kit/Close"
    close["components"][0].pop("imageType")
    return close


def panel_dialog(name, component, panel_size, title_key, items, extra=None):
    panel = node("Panel", rect(size=panel_size), [image("UI/Kit/Panel", sliced=True, raycast=True)], [
        node("Title", rect(amin=(0.5, 1), pos=(0, -6), size=(820, 170)),
             [image("UI/Kit/PanelTitle", sliced=True)],
             [node("Text", rect(pos=(0, 12), size=(660, 110)), [text(title_key, 58)])]),
        node("Items", rect(amin=(0, 0), amax=(1, 1), pos=(0, -60), size=(0, -220)),
             [{"type": "VerticalLayoutGroup", "spacing": 34, "childAlignment": "MiddleCenter"}], items),
    ] + (extra or []))
    root_with(name, component, [panel])


def sdk_dialog(name, component, panel_size, title_key, picture, message_key, buttons, message_height):
    items = [node("Picture", rect(size=(260, 260)), [image(picture)]),
             message(message_key, panel_size[0] - 180, message_height)] + buttons
    panel_dialog(name, component, panel_size, title_key, items)


def consent():
    sdk_dialog("UIGDPRConfirmDialog",
               {"type": "KelvaraSDK.UIGdpr", "mAgreeBtn": "Panel/Items/btnAgree",
                "mDisagreeBtn": "Panel/Items/btnDisagree"},
               (1180, 1500), "sdk.gdpr.title", "UI/Sdk/Shield", "sdk.gdpr.message", [
                   button("btnAgree", "Green", (0, 0), (760, 160), key="sdk.gdpr.agree"),
                   button("btnDisagree", "Blue", (0, 0), (760, 160), key="sdk.gdpr.disagree"),
               ], 470)


def quit_window():
    sdk_dialog("UIQuitWindow", {"type": "KelvaraSDK.UIQuitWindow"},
               (1080, 1160), "sdk.quit.title", "UI/Sdk/Goodbye", "sdk.quit.message", [
                   button("btnClose", "Green", (0, 0), (720, 160), icon_name="IconPlay", key="sdk.quit.stay"),
                   button("btnExit", "Red", (0, 0), (720, 160), key="sdk.quit.exit"),
               ], 190)


def promo_picture(name, size):
    # The promo picture: a raw image the player taps for the store page. Until the promo's
    # picture is in, and when it cannot load, it shows the calm sea of PromoBlank.
    return node(name, rect(size=size),
                [{"type": "RawImage", "texture": "UI/Sdk/PromoBlank", "color": WHITE, "raycastTarget": True},
                 {"type": "Button", "transition": "ColorTint", "pressedColor": [0.9, 0.9, 0.9, 1]}])


def promo_window():
    # The own interstitial: the promo filling the phone's column, an "AD" tag (kept hidden) and
    # the close cross.
    w, h = 1260, 2194
    frame = node("Frame", rect(size=(w, h)), [image("UI/Kit/Panel", sliced=True, raycast=True)], [
        promo_picture("AdImage", (w - 60, h - 60)),
        node("Tag", rect(amin=(0, 1), pivot=(0, 1), pos=(40, -40), size=(150, 80)),
             [image("UI/Kit/Chip", sliced=True)],
             [node("Text", rect(pos=(0, 4), size=(130, 70)), [text(None, 44, value="AD")])], active=False),
        corner_close("btnClose"),
    ])
    root_with("UIAdsWindow", {"type": "KelvaraSDK.AdOwn", "uiAdImage": "Frame/AdImage",
                              "uiAdTag": "Frame/Tag", "uiCloseBtn": "Frame/btnClose"}, [frame])


def quit_promo():
    # The quit dialog with a promo: the studio's other game above the two answers.
    panel_dialog("UIAdQuit",
                 {"type": "KelvaraSDK.SelfAdQuitDialog", "uiAdImage": "Panel/Items/AdImage",
                  "uiCloseBtn": "Panel/Items/btnClose", "uiMoreBtn": "Panel/btnMore",
                  "uiExitBtn": "Panel/Items/btnExit", "uiChild": "Panel"},
                 (1180, 1920), "sdk.quit.title", [
                     message("sdk.quit.promo", 1000, 110),
                     promo_picture("AdImage", (630, 1120)),
                     button("btnClose", "Green", (0, 0), (720, 160), icon_name="IconPlay", key="sdk.quit.stay"),
                     button("btnExit", "Red", (0, 0), (720, 160), key="sdk.quit.exit"),
                 ], [corner_close("btnMore")])


def star(i):
    path = f"Panel/Items/Stars/Star{i}"
    return node(f"Star{i}", rect(size=(170, 170)),
                [image("UI/Settings/StarEmpty", raycast=True),
                 {"type": "Toggle", "graphic": path + "/On", "isOn": False}],
                [node("On", rect(**FULL), [image("UI/Kit/IconStar")])])


def rate():
    stars = node("Stars", rect(size=(960, 180)),
                 [{"type": "HorizontalLayoutGroup", "spacing": 22, "childAlignment": "MiddleCenter"}],
                 [star(i) for i in range(1, 6)])
    panel_dialog("UIRate",
                 {"type": "KelvaraSDK.UIRate", "uiCloseBtn": "Panel/btnClose",
                  "mStars": [f"Panel/Items/Stars/Star{i}" for i in range(1, 6)]},
                 (1180, 1180), "sdk.rate.title", [
                     node("Picture", rect(size=(420, 300)), [image("UI/Settings/Greeting")]),
                     message("sdk.rate.message", 1000, 190),
                     stars,
                 ], [corner_close("btnClose")])


def promo_blank():
    # What the promo picture shows before its picture is in: calm water and a few bubbles.
    w, h = 360, 640
    defs = vgrad("sea", P["sea_light"], P["sea_deep"])
    body = f'<rect width="{w}" height="{h}" fill="url(#sea)"/>'
    for x, y, r in ((70, 520, 26), (120, 440, 14), (260, 360, 20), (300, 250, 10), (90, 180, 16)):
        body += f'<circle cx="{x}" cy="{y}" r="{r}" fill="#ffffff" opacity="0.35"/>'
    write_piece(ART, "PromoBlank", w, h, body, defs)


def loading_ads():
    # The short wait before an interstitial: a small panel over a shade that keeps touches off.
    panel = node("Panel", rect(size=(900, 360)), [image("UI/Kit/Panel", sliced=True, raycast=True)], [
        node("Text", rect(size=(760, 200)), [dict(text("sdk.loading_ads", 58, INK, outline=False), wrap=True)]),
    ])
    shade = node("Shade", dict(rect(**FULL), fillsWindow=True), [image("UI/Kit/Dim", raycast=True)])
    root = node("UILoadingAds", rect(**FULL),
                [{"type": "Canvas", "overrideSorting": True, "sortingOrder": SORTING},
                 {"type": "KelvaraSDK.UIDialog"}],
                [shade, panel], active=False)
    write(os.path.join(PREFABS, "UILoadingAds.json"), root)


if __name__ == "__main__":
    shield()
    waving_fish()
    promo_blank()
    consent()
    quit_window()
    promo_window()
    quit_promo()
    rate()
    loading_ads()
