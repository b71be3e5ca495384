#!/usr/bin/env python3
"""Writes the developer panel's templates (developer builds open them; nothing else does).

  assets/Fish/TestTool/TestTool.json    the test panel: the player's numbers, the number tools,
                                         the shoal and chest buttons, the clear confirmation and
                                         the daily-challenge view ("TestChallengePanel", over a
                                         copy of the calendar template with its progress footer)
  assets/Fish/TestTool/DevToolkit.json  the ad-test switches

The labels' own texts are set by the code, in a font with their glyphs.
Run from the repository root:  python3 tools/gen_ui_devtools.py
"""
import copy
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_ui import PALETTE as P  # noqa: E402
from gen_ui_shop import ASSETS, rgb, rect, full, node, image, text, label, button, save  # noqa: E402

WHITE = rgb("#ffffff")
TOOLS = [  # name, what the field takes
    ("AddFish", "fish id (empty: 1-8)"),
    ("AddArchitecture", "decoration id"),
    ("AddExp", "experience"),
    ("AddCoin", "coins (may be negative)"),
    ("AddStar", "stars"),
    ("AddFishFood", "fish food"),
    ("AddDailyChallenge", "month,day"),
    ("AddScene", "tank id"),
    ("SetOrder", "level id"),
]


def field(path, r, hint):
    """An input field: a white box with its text and a grey hint."""
    return node("InputField", r, [
        image("UI/Kit/Chip", WHITE, sliced=True, ray=True),
        {"type": "InputField", "textComponent": path + "/Text", "placeholder": path + "/Placeholder"}], [
        node("Text", full((24, 0, 24, 0)), [text(None, 44, WHITE, "MiddleLeft", bold=False, text_="")]),
        node("Placeholder", full((24, 0, 24, 0)), [text(None, 38, rgb("#9fb3d1"), "MiddleLeft", bold=False,
                                                        text_=hint)]),
    ])


def tool(name, hint, y):
    """The button "Panel/<name>" with its field: a press hands the field's text to the cheat."""
    r = rect(pos=(0, y), size=(1240, 118))
    b = button(name, r, "UI/Kit/ButtonBlue", None, 44, with_label=False)
    b["children"] = [
        field("Panel/" + name + "/InputField", rect((0, 0.5), pivot=(0, 0.5), pos=(14, 4), size=(760, 92)), hint),
        label("Text", rect((1, 0.5), pivot=(1, 0.5), pos=(-24, 4), size=(420, 92)), None, 44, colour=WHITE,
              outline=4, text_=name),
    ]
    return b


def caption(b, words):
    b["children"][0]["components"][0]["text"] = words
    return b


def kit_button(name, pos, size, sprite, words, font=46):
    return caption(button(name, rect(pos=pos, size=size), sprite, None, font), words)


def stat(name, x, y):
    return label(name, rect(pos=(x, y), size=(600, 76)), None, 46, colour=rgb(P["ink"]), align="MiddleLeft",
                 text_="")


def calendar_view():
    """The daily-challenge view: the calendar with the month's cups against its days below it."""
    with open(os.path.join(ASSETS, "UIPrefab/Prefab/FlatCalendar/FlatCalendar.json"), encoding="utf-8") as f:
        cal = json.load(f)
    cal = copy.deepcopy(cal)
    cal["rect"] = rect(pos=(0, 90), size=cal["rect"]["sizeDelta"])
    footer = next(c for c in cal["children"] if c["name"] == "Footer")
    bar = node("progressValue", rect(pos=(-70, -190), size=(900, 60)),
               [image("UI/Kit/BarFill", rgb(P["gold"]), ray=False) | {"imageType": "Filled", "fillMethod": "Horizontal",
                                                                       "fillAmount": 0}],
               [node("imgIcon3", rect((1, 0.5), pivot=(0, 0.5), pos=(30, 0), size=(120, 120)),
                     [image("UI/Kit/IconCalendar", aspect=True)],
                     [label("Text", full((0, 0, 0, 20)), None, 44, colour=rgb(P["ink"]), text_="")])])
    back = node("progressBack", rect(pos=(-70, -190), size=(900, 60)), [image("UI/Kit/BarBack", sliced=True)])
    footer.setdefault("children", []).extend([
        back, bar,
        label("txtAmount", rect(pos=(-70, -190), size=(300, 60)), None, 44, colour=WHITE, outline=4, text_="0"),
        kit_button("btnChallenge", (0, -320), (600, 140), "UI/Kit/ButtonGreen", "Challenge"),
    ])
    return node("TestChallengePanel", full(), [], [
        node("Shade", full(), [image(colour=rgb(P["sea_deep"], 0.85), ray=True)]),
        node("Ground", rect(pos=(0, -60), size=(1360, 2160)), [image("UI/Kit/Panel", sliced=True, ray=True)]),
        # The calendar's subheader is a veil over what lies behind it: the header's teal.
        node("CalendarGround", rect(pos=(0, 90), size=(1300, 1560)), [image(colour=[0, 0.44, 0.44, 1])]),
        cal,
        node("btnClose", rect(pos=(600, 940), size=(140, 140)), [image("UI/Kit/Close", ray=True), {"type": "Button"}]),
    ], active=False)


def confirm():
    return node("Confirm", full(), [], [
        node("Shade", full(), [image(colour=rgb(P["sea_deep"], 0.7), ray=True)]),
        node("Center", rect(size=(1100, 620)), [image("UI/Kit/Panel", sliced=True, ray=True)], [
            label("Text", rect(pos=(0, 120), size=(960, 240)), None, 56, colour=rgb(P["ink"]), wrap=True,
                  text_="Clear all data? Every record of this player is deleted."),
            kit_button("btnYes", (-250, -170), (420, 150), "UI/Kit/ButtonRed", "Clear"),
            kit_button("btnNo", (250, -170), (420, 150), "UI/Kit/ButtonGrey", "Cancel"),
        ]),
    ], active=False)


def test_tool():
    stats = [stat("txtCoin", -320, 1040), stat("txtLevel", 320, 1040), stat("txtExp", -320, 960),
             stat("txtStar", 320, 960), stat("txtFishFood", -320, 880), stat("txtRestartItem", 320, 880),
             stat("txtSceneIDs", -320, 800)]
    chests = [kit_button("btnStarBox", (-310, 680), (600, 120), "UI/Kit/ButtonOrange", "", 42),
              kit_button("btnLevelBox", (310, 680), (600, 120), "UI/Kit/ButtonOrange", "", 42)]
    tools = [tool(name, hint, 540 - i * 130) for i, (name, hint) in enumerate(TOOLS)]
    message = label("txtMessage", rect(pos=(0, -640), size=(1240, 110)), None, 42, colour=rgb("#c0392b"),
                    wrap=True, text_="")
    grid = [
        kit_button("btnFeed", (-410, -780), (400, 130), "UI/Kit/ButtonGreen", "Feed"),
        kit_button("btnOut", (0, -780), (400, 130), "UI/Kit/ButtonGreen", "Swim out"),
        kit_button("btnIn", (410, -780), (400, 130), "UI/Kit/ButtonGreen", "Swim in"),
        kit_button("btnDailyChallenge", (-410, -930), (400, 130), "UI/Kit/ButtonBlue", "Daily challenge", 40),
        kit_button("btnSkipGuide", (0, -930), (400, 130), "UI/Kit/ButtonBlue", "Skip guide"),
        kit_button("btnClear", (410, -930), (400, 130), "UI/Kit/ButtonRed", "Clear all data", 40),
    ]
    scene = kit_button("btnScene", (0, -1060), (400, 100), "UI/Kit/ButtonGrey", "")
    scene["active"] = False  # wired to nothing
    close = node("btnClose", rect((1, 1), pivot=(0.5, 0.5), pos=(-50, -50), size=(140, 140)),
                 [image("UI/Kit/Close", ray=True), {"type": "Button"}])
    panel = node("Panel", rect(pos=(0, 0), size=(1360, 2400)), [image("UI/Kit/Panel", sliced=True, ray=True)],
                 stats + chests + tools + [message] + grid + [scene, close])
    root = node("TestTool", full(), [{"type": "Canvas", "overrideSorting": True, "sortingOrder": 30000}], [
        node("Shade", full(), [image(colour=rgb(P["sea_deep"], 0.6), ray=True)]),
        panel, confirm(), calendar_view()])
    root["rect"] = rect(size=(1440, 2560))
    save("Fish/TestTool/TestTool", root)


def toggle(name, y, words):
    return node(name, rect(pos=(0, y), size=(900, 120)), [
        image(colour=[1, 1, 1, 0.001], ray=True),
        {"type": "Toggle", "graphic": "Panel/" + name + "/Check", "isOn": False}], [
        node("Box", rect((0, 0.5), pivot=(0, 0.5), pos=(0, 0), size=(110, 110)), [image("UI/Kit/ToggleOff")]),
        node("Check", rect((0, 0.5), pivot=(0, 0.5), pos=(0, 0), size=(110, 110)), [image("UI/Kit/ToggleOn")]),
        label("Text", rect((0, 0.5), pivot=(0, 0.5), pos=(150, 0), size=(740, 110)), None, 50,
              colour=rgb(P["ink"]), align="MiddleLeft", text_=words),
    ])


def dev_toolkit():
    panel = node("Panel", rect(size=(1100, 900)), [image("UI/Kit/Panel", sliced=True, ray=True)], [
        toggle("tgForTest", 280, "Test ads"),
        toggle("tgAdmobBidding", 140, "Bidding set-up"),
        field("Panel/inputHash", rect(pos=(0, -20), size=(900, 110)), "test device id"),
        kit_button("btnCommit", (-230, -240), (420, 150), "UI/Kit/ButtonGreen", "Commit"),
        kit_button("btnClear", (230, -240), (420, 150), "UI/Kit/ButtonRed", "Clear cache"),
    ])
    panel["children"][2]["name"] = "inputHash"
    root = node("DevToolkit", full(), [{"type": "Canvas", "overrideSorting": True, "sortingOrder": 30000}], [
        node("Shade", full(), [image(colour=rgb(P["sea_deep"], 0.6), ray=True)]), panel])
    root["rect"] = rect(size=(1440, 2560))
    save("Fish/TestTool/DevToolkit", root)


def main():
    test_tool()
    dev_toolkit()


if __name__ == "__main__":
    main()
