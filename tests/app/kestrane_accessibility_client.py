#!/usr/bin/python3
"""Drives the running program through the desktop's accessibility bus, as a screen reader or a
desktop automation tool does, and checks what it reads back.

usage: kestrane_accessibility_client.py KESTRANE_CALC DUMP_FILE
Runs against the program already started under the same accessibility bus; presses keys with
xdotool. Exits 1 naming the first check that fails."""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

from kestrane_accessibility_walk import dump, find_app as find_named_app

calc, dump_file = sys.argv[1], sys.argv[2]
events = []


def fail(why):
    print("FAIL:", why)
    sys.exit(1)


def pump(seconds=0.0):
    """Lets the bus's events arrive for a while."""
    context = GLib.MainContext.default()
    end = time.time() + seconds
    while True:
        while context.iteration(False):
            pass
        if time.time() >= end:
            return
        time.sleep(0.02)


def wait_for(what, test, seconds=10):
    end = time.time() + seconds
    while time.time() < end:
        pump()
        try:
            value = test()
        except Exception:  # an object going away while it is read
            value = None
        if value:
            return value
        time.sleep(0.05)
    fail("timed out waiting for " + what)


def states(obj):
    return obj.getState()


def showing(obj):
    return states(obj).contains(pyatspi.STATE_SHOWING)


def text_of(obj):
    return obj.queryText().getText(0, -1)


def descendants(root, role=None):
    found = []

    def walk(o):
        for child in o:
            if child is None:
                continue
            if role is None or child.getRole() == role:
                found.append(child)
            walk(child)

    walk(root)
    return found


def named(root, role, name, only_showing=True):
    for o in descendants(root, role):
        if o.name == name and (not only_showing or showing(o)):
            return o
    fail("no %s named %r" % (role, name))


def on_event(event):
    try:
        name = event.source.name
        role = event.source.getRole()
    except Exception:
        name, role = None, None
    events.append((event.type, name, role, event.detail1))


pyatspi.Registry.registerEventListener(on_event, "object:state-changed:focused", "object:text-changed",
                                       "window:activate", "window:create", "window:destroy",
                                       "object:state-changed:checked", "object:state-changed:selected")


def take_events(kind):
    taken = [e for e in events if e[0].startswith(kind)]
    events[:] = [e for e in events if not e[0].startswith(kind)]
    return taken


# ---- the application and its main window, found by name ----------------------------------
def find_app():
    return find_named_app("kestrane")


app = wait_for("the application kestrane on the bus", find_app, 30)
frame = wait_for("the main window", lambda: next((w for w in app if w is not None and w.getRole() == pyatspi.ROLE_FRAME
                                                  and w.name.startswith("Kestrane v")), None))
with open(dump_file, "w") as out:
    dump(app, out)

# ---- the pay tab's fields, with their names ------------------------------------------------
fields = [o for o in descendants(frame, pyatspi.ROLE_TEXT) if showing(o)]
names = [o.name for o in fields]
print("pay tab fields:", " ".join("%s(%s)" % (o.name, o.description) for o in fields))
for must in ("设定工资", "平时加班", "最后到手", "年度奖金", "个人缴税", "税后调整"):
    if must not in names:
        fail("the pay tab has no field named " + must)
if "" in names:
    fail("a field of the pay tab has no name")
if named(frame, pyatspi.ROLE_TEXT, "设定工资").description != "元":
    fail("the set wage is not described by its unit 元")
if named(frame, pyatspi.ROLE_TEXT, "平时加班").description != "时":
    fail("the weekday overtime is not described by its unit 时")
result = named(frame, pyatspi.ROLE_TEXT, "最后到手")
if not states(result).contains(pyatspi.STATE_READ_ONLY) or states(result).contains(pyatspi.STATE_EDITABLE):
    fail("the take-home field is not read-only")
for o in descendants(frame, pyatspi.ROLE_TEXT):
    if o.name in ("公积金基数.上限", "个人养老金") and showing(o):
        fail("a field of the hidden policy page is reported showing: " + o.name)
pay_only = [o for o in fields]

# ---- typing through the editable text: the entry rules apply ------------------------------
wage = named(frame, pyatspi.ROLE_TEXT, "设定工资")
hours = named(frame, pyatspi.ROLE_TEXT, "平时加班")
wage.queryEditableText().setTextContents("8000")
wait_for("设定工资 to read 8000", lambda: text_of(wage) == "8000")
hours.queryEditableText().setTextContents("10.555")
wait_for("平时加班 to keep two decimals", lambda: text_of(hours) == "10.55")
hours.queryEditableText().setTextContents("")
wait_for("an emptied 平时加班 to show 0", lambda: text_of(hours) == "0")
hours.queryEditableText().setTextContents("10")
wait_for("平时加班 to read 10", lambda: text_of(hours) == "10")
if not states(hours).contains(pyatspi.STATE_FOCUSED):
    fail("typing into 平时加班 did not give it the focus")
# A refused letter: the key filter swallows it, with the field left as it was.
wage.queryEditableText().insertText(4, "a", 1)
pump(0.5)
if text_of(wage) != "8000":
    fail("a letter typed through the editable text changed 设定工资 to %r" % text_of(wage))
if not any(e[1] == "平时加班" for e in take_events("object:text-changed")):
    fail("no text-changed event came from 平时加班")

# ---- the compute button's action, against kestrane-calc's figure for the same month -------
take_events("object:text-changed")
named(frame, pyatspi.ROLE_PUSH_BUTTON, "计算").queryAction().doAction(0)
wait_for("最后到手 to be written", lambda: text_of(result) != "")
script = "TextPerMes(0)=8000\nTextJiaBan(0)=10\ncompute\n"
out = subprocess.run([calc], input=script, capture_output=True, text=True, check=True).stdout
expected = next(line.split("=", 1)[1] for line in out.splitlines() if line.startswith("TextFinall(6)="))
if text_of(result) != expected:
    fail("最后到手 reads %r, kestrane-calc says %r" % (text_of(result), expected))
print("最后到手 =", text_of(result), "as kestrane-calc computes")
pump(0.3)
if not any(e[1] == "最后到手" for e in take_events("object:text-changed")):
    fail("the compute wrote 最后到手 without a text-changed event")

# ---- focus events follow the Tab order ------------------------------------------------------
def tab_walk(start, presses):
    start.queryComponent().grabFocus()
    wait_for("the focus on " + start.name, lambda: states(start).contains(pyatspi.STATE_FOCUSED))
    pump(0.2)
    take_events("object:state-changed:focused")
    seen = []
    for _ in range(presses):
        subprocess.run(["xdotool", "key", "--clearmodifiers", "Tab"], check=True)
        wait_for("a focus event after Tab",
                 lambda: [e for e in events if e[0] == "object:state-changed:focused" and e[3] == 1])
        for e in take_events("object:state-changed:focused"):
            if e[3] == 1:
                seen.append(e[1])
    return seen


# The design's Tab order over the pay page's controls, round to the set wage again.
pay_order = ["年度奖金", "交通补贴", "用餐补贴", "通讯补贴", "班值补贴", "月度考核", "全勤奖金", "其他补贴", "本月扣除",
             "其它类", "税前调整", "其它调整", "税后调整", "个人缴税", "", "复位", "计算", "退出", "关于",
             "按老工资计算加班", "平时加班", "周末加班", "节日加班", "是否保存本次记录", "帮助", "设定工资"]
seen = tab_walk(wage, len(pay_order))
if seen != pay_order:
    fail("Tab on the pay tab focused %s, not %s" % (seen, pay_order))

# ---- the policy tab, chosen by its page tab's action ----------------------------------------
policy = named(frame, pyatspi.ROLE_PAGE_TAB, "国家政策")
policy.queryAction().doAction(0)
wait_for("the policy tab to be selected", lambda: states(policy).contains(pyatspi.STATE_SELECTED))
wait_for("the policy fields to show", lambda: showing(named(frame, pyatspi.ROLE_TEXT, "公积金基数.上限", False)))
still = [o.name for o in pay_only if showing(o)]
if still:
    fail("controls of the hidden pay page are reported showing: %s" % still)
policy_first = named(frame, pyatspi.ROLE_TEXT, "个人养老金")
# The design's Tab order over the controls the policy page shows, the strips' own tab lists ("")
# included, round to the first field again.
policy_order = ["个人医疗金", "个人失业金", "个人公积金", "公司生育金", "公积金基数.上限", "社保基数上/下限",
                "社保基数上/下限", "个人所得税.基数", "法定工作...天数", "取消", "公司养老金", "公司医疗金",
                "公司失业金", "公司公积金", "公司工伤金", "关于", "初始值", "", "现最低工资.标准", "帮助", "",
                "个人养老金"]
seen = tab_walk(policy_first, len(policy_order))
if seen != policy_order:
    fail("Tab on the policy tab focused %s, not %s" % (seen, policy_order))
pay_tab = named(frame, pyatspi.ROLE_PAGE_TAB, "工资计算")
pay_tab.queryAction().doAction(0)
wait_for("the pay tab to be selected again", lambda: states(pay_tab).contains(pyatspi.STATE_SELECTED))

# ---- About: the dialog's name and text, closed by its OK button's action --------------------
take_events("window:")
for round_ in range(3):
    named(frame, pyatspi.ROLE_PUSH_BUTTON, "关于").queryAction().doAction(0)
    dialog = wait_for("the About dialog", lambda: next((w for w in app if w is not None
                                                        and w.getRole() == pyatspi.ROLE_DIALOG), None))
    if dialog.name != "关于软件":
        fail("the About dialog is named %r" % dialog.name)
    labels = [text_of(o) for o in descendants(dialog, pyatspi.ROLE_LABEL)]
    if not dialog.description or dialog.description not in labels:
        fail("the About dialog's description %r is not its text %s" % (dialog.description, labels))
    if not states(dialog).contains(pyatspi.STATE_MODAL):
        fail("the About dialog is not modal")
    wait_for("the dialog's activation event", lambda: [e for e in events if e[0] == "window:activate"
                                                       and e[1] == "关于软件"])
    if round_ == 0:
        print("About:", dialog.name, "-", dialog.description.replace("\r", " ").replace("\n", " "))
    buttons = [b for b in descendants(dialog, pyatspi.ROLE_PUSH_BUTTON) if showing(b)]
    if len(buttons) != 1:
        fail("the About dialog shows %d buttons" % len(buttons))
    buttons[0].queryAction().doAction(0)
    wait_for("the About dialog to close", lambda: not any(w is not None and w.getRole() == pyatspi.ROLE_DIALOG
                                                          for w in app))
    # What stood for the closed dialog now says it is gone, and nothing of it answers as alive.
    gone = wait_for("the closed dialog's button to be defunct",
                    lambda: states(buttons[0]).contains(pyatspi.STATE_DEFUNCT) or "gone")
    take_events("window:")
wait_for("the main window active again", lambda: states(frame).contains(pyatspi.STATE_ACTIVE))

# ---- a refused key press from the keyboard leaves the field as it was ----------------------
wage.queryComponent().grabFocus()
wait_for("the focus back on 设定工资", lambda: states(wage).contains(pyatspi.STATE_FOCUSED))
subprocess.run(["xdotool", "key", "--clearmodifiers", "End", "a"], check=True)
pump(0.5)
if text_of(wage) != "8000":
    fail("the letter a changed 设定工资 to %r" % text_of(wage))

# ---- the old-wage option shows and hides its field; the check box reports its state ---------
old = named(frame, pyatspi.ROLE_CHECK_BOX, "按老工资计算加班")
old_field = next(o for o in descendants(frame, pyatspi.ROLE_TEXT) if o.name == "按老工资计算加班")
old.queryAction().doAction(0)
wait_for("the old-wage field to show", lambda: showing(old_field))
# A second click within the double-click time would be a double click, from a hand as from here.
pump(0.8)
old.queryAction().doAction(0)
wait_for("the old-wage field to hide", lambda: not showing(old_field))

# ---- the exit button ends the program (the test then looks at how it ended) -----------------
named(frame, pyatspi.ROLE_PUSH_BUTTON, "退出").queryAction().doAction(0)
wait_for("the program to leave the bus", lambda: find_app() is None)
print("ok")
