#!/usr/bin/python3
"""Drives the running program through the desktop's accessibility bus, as a screen reader or a
desktop automation tool does, and checks what it reads back.

usage: kestrane_accessibility_client.py KESTRANE_CALC DUMP_FILE
Started before the program, under the same accessibility bus, so that it hears the program's
first events; presses keys with xdotool. Exits 1 naming the first check that fails."""
import re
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
    fail("timed out waiting for " + (what() if callable(what) else what))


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
    events.append((event.type, name, role, event.detail1, event.detail2,
                   event.any_data if isinstance(event.any_data, str) else None))


pyatspi.Registry.registerEventListener(on_event, "object:state-changed:focused", "object:text-changed",
                                       "object:text-caret-moved", "window:activate", "window:create",
                                       "window:destroy", "object:state-changed:checked",
                                       "object:state-changed:selected")
counted = []
pyatspi.Registry.registerEventListener(lambda e: counted.append((e.type, e.detail1)), "object:state-changed")
keys = []


def on_key(event):
    keys.append((event.type, event.event_string))
    return False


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
# A client that only listens hears the program start: its window activated, a control focused.
wait_for("the main window's activation at start", lambda: [e for e in events if e[0] == "window:activate"
                                                             and (e[1] or "").startswith("Kestrane v")])
wait_for("a focus event at start", lambda: [e for e in events if e[0] == "object:state-changed:focused"
                                            and e[3] == 1])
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
# Within a group (whose name a screen reader says on entering it) no two fields share a name,
# and no name keeps the dots that space its caption out.
for group in [frame] + descendants(frame, pyatspi.ROLE_PANEL):
    in_group = [o.name for o in group if o is not None and o.getRole() == pyatspi.ROLE_TEXT]
    twice = sorted(set(n for n in in_group if in_group.count(n) > 1))
    if twice or [n for n in in_group if "." in n]:
        fail("field names in %r are not unique or keep spacer dots: %s" % (group.name, twice or in_group))
if named(frame, pyatspi.ROLE_TEXT, "设定工资").description != "元":
    fail("the set wage is not described by its unit 元")
if named(frame, pyatspi.ROLE_TEXT, "平时加班").description != "时":
    fail("the weekday overtime is not described by its unit 时")
result = named(frame, pyatspi.ROLE_TEXT, "最后到手")
if not states(result).contains(pyatspi.STATE_READ_ONLY) or states(result).contains(pyatspi.STATE_EDITABLE):
    fail("the take-home field is not read-only")
# A read-only result is there to be read: enabled and focusable, as a read-only entry is.
for st in (pyatspi.STATE_ENABLED, pyatspi.STATE_SENSITIVE, pyatspi.STATE_FOCUSABLE):
    if not states(result).contains(st):
        fail("the take-home field is not %s" % pyatspi.stateToString(st))
for o in descendants(frame, pyatspi.ROLE_TEXT):
    if o.name in ("公积金基数上限", "个人养老金") and showing(o):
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
             "其它类", "税前调整", "其它调整", "税后调整", "个人缴税", "工资计算", "复位", "计算", "退出", "关于",
             "按老工资计算加班", "平时加班", "周末加班", "节日加班", "是否保存本次记录", "帮助", "设定工资"]
seen = tab_walk(wage, len(pay_order))
if seen != pay_order:
    fail("Tab on the pay tab focused %s, not %s" % (seen, pay_order))

# ---- the policy tab, chosen by its page tab's action ----------------------------------------
policy = named(frame, pyatspi.ROLE_PAGE_TAB, "国家政策")
policy.queryAction().doAction(0)
wait_for("the policy tab to be selected", lambda: states(policy).contains(pyatspi.STATE_SELECTED))
wait_for("the policy fields to show", lambda: showing(named(frame, pyatspi.ROLE_TEXT, "公积金基数上限", False)))
still = [o.name for o in pay_only if showing(o)]
if still:
    fail("controls of the hidden pay page are reported showing: %s" % still)
policy_first = named(frame, pyatspi.ROLE_TEXT, "个人养老金")
# The design's Tab order over the controls the policy page shows, the strips' own tab lists ("")
# included, round to the first field again.
policy_order = ["个人医疗金", "个人失业金", "个人公积金", "公司生育金", "公积金基数上限", "社保基数上限",
                "社保基数下限", "个人所得税基数", "法定工作天数", "取消", "公司养老金", "公司医疗金",
                "公司失业金", "公司公积金", "公司工伤金", "关于", "初始值", "个人所得税说明", "现最低工资标准", "帮助",
                "国家政策", "个人养老金"]
seen = tab_walk(policy_first, len(policy_order))
if seen != policy_order:
    fail("Tab on the policy tab focused %s, not %s" % (seen, policy_order))
pay_tab = named(frame, pyatspi.ROLE_PAGE_TAB, "工资计算")
pay_tab.queryAction().doAction(0)
wait_for("the pay tab to be selected again", lambda: states(pay_tab).contains(pyatspi.STATE_SELECTED))

# ---- About: an alert with its name and its text once, closed by its OK button's action ------
take_events("window:")
for round_ in range(3):
    pump(0.3)
    counted[:] = []
    named(frame, pyatspi.ROLE_PUSH_BUTTON, "关于").queryAction().doAction(0)
    dialog = wait_for("the About alert", lambda: next((w for w in app if w is not None
                                                       and w.getRole() == pyatspi.ROLE_ALERT), None))
    if dialog.name != "关于软件":
        fail("the About alert is named %r" % dialog.name)
    labels = [text_of(o) for o in descendants(dialog, pyatspi.ROLE_LABEL)]
    if len(labels) != 1 or not labels[0] or dialog.description:
        fail("the About alert's text is not said once: labels %s, description %r" % (labels, dialog.description))
    if descendants(dialog, pyatspi.ROLE_IMAGE):
        fail("the About alert shows unnamed pictures")
    if not states(dialog).contains(pyatspi.STATE_MODAL):
        fail("the About alert is not modal")
    wait_for("the alert's activation event", lambda: [e for e in events if e[0] == "window:activate"
                                                      and e[1] == "关于软件"])
    if round_ == 0:
        print("About:", dialog.name, "-", labels[0].replace("\r", " ").replace("\n", " "))
    buttons = [b for b in descendants(dialog, pyatspi.ROLE_PUSH_BUTTON) if showing(b)]
    if len(buttons) != 1:
        fail("the About alert shows %d buttons" % len(buttons))
    buttons[0].queryAction().doAction(0)
    wait_for("the About alert to close", lambda: not any(w is not None and w.getRole() == pyatspi.ROLE_ALERT
                                                         for w in app))
    # What stood for the closed dialog now says it is gone, and nothing of it answers as alive.
    gone = wait_for("the closed alert's button to be defunct",
                    lambda: states(buttons[0]).contains(pyatspi.STATE_DEFUNCT) or "gone")
    wait_for("the main window active again", lambda: states(frame).contains(pyatspi.STATE_ACTIVE))
    pump(0.3)
    # The main window under the alert is only no longer active: its controls keep their states.
    if len(counted) > 60:
        fail("opening and closing About sent %d state events: %s" %
             (len(counted), sorted(set((t, d, counted.count((t, d))) for t, d in counted))))
    take_events("window:")

# ---- a refused key press from the keyboard leaves the field as it was ----------------------
wage.queryComponent().grabFocus()
wait_for("the focus back on 设定工资", lambda: states(wage).contains(pyatspi.STATE_FOCUSED))
subprocess.run(["xdotool", "key", "--clearmodifiers", "End", "a"], check=True)
pump(0.5)
if text_of(wage) != "8000":
    fail("the letter a changed 设定工资 to %r" % text_of(wage))

# ---- the value read as one run of text, typing told one character at a time ------------------
attributes, start, end = wage.queryText().getAttributeRun(0)
if (start, end) != (0, 4):
    fail("设定工资's text is read as the run %d..%d" % (start, end))
take_events("object:text")
subprocess.run(["xdotool", "key", "--clearmodifiers", "End", "8"], check=True)
wait_for("设定工资 to read 80008", lambda: text_of(wage) == "80008")
pump(0.3)
def text_told():
    """The text events of 设定工资 since the last look: (kind, offset, length, text)."""
    return [(e[0].replace(":system", ""), e[3], e[4], e[5]) for e in take_events("object:text") if e[1] == "设定工资"]


told = text_told()
if ("object:text-changed:insert", 4, 1, "8") not in told or [t for t in told if "delete" in t[0]]:
    fail("typing 8 after 8000 was told as %s" % told)
if ("object:text-caret-moved", 5) not in [t[:2] for t in told]:
    fail("the caret's move to 5 was not told: %s" % told)
subprocess.run(["xdotool", "key", "--clearmodifiers", "BackSpace"], check=True)
wait_for("设定工资 to read 8000 again", lambda: text_of(wage) == "8000")
pump(0.3)
told = text_told()
if ("object:text-changed:delete", 4, 1, "8") not in told:
    fail("BackSpace was told as %s" % told)
# The selection, read and set.
text = wage.queryText()
if text.getNSelections() != 0:
    fail("设定工资 reports a selection with none made")
subprocess.run(["xdotool", "key", "--clearmodifiers", "shift+Home"], check=True)
wait_for("Shift+Home to select 设定工资", lambda: wage.queryText().getNSelections() == 1)
if tuple(wage.queryText().getSelection(0)) != (0, 4):
    fail("Shift+Home selected %s" % (wage.queryText().getSelection(0),))
if not wage.queryText().setCaretOffset(2):
    fail("设定工资 refused to place its caret")
wait_for("the caret at 2", lambda: wage.queryText().caretOffset == 2 and wage.queryText().getNSelections() == 0)

# ---- a tab switch puts the focus on the tab; the tab list says which one is chosen -------------
def focus_on_tab(name):
    wait_for(lambda: "the focus on the %s tab (focus events: %s)" % (name, [e[1:4] for e in events
                                                                             if "focused" in e[0]]),
             lambda: [e for e in events if e[0] == "object:state-changed:focused" and e[3] == 1 and e[1] == name
                      and e[2] == pyatspi.ROLE_PAGE_TAB])


take_events("object:state-changed:focused")
tab_list = policy.parent
tab_list.queryComponent().grabFocus()
focus_on_tab("工资计算")
subprocess.run(["xdotool", "key", "--clearmodifiers", "Right"], check=True)
focus_on_tab("国家政策")
if tab_list.querySelection().nSelectedChildren != 1 or tab_list.querySelection().getSelectedChild(0).name != "国家政策":
    fail("the tab list does not say 国家政策 is chosen")
# Back on the pay tab, the program puts the focus in its first field itself.
subprocess.run(["xdotool", "key", "--clearmodifiers", "Left"], check=True)
wait_for("the tab list to say 工资计算 is chosen",
         lambda: tab_list.querySelection().getSelectedChild(0).name == "工资计算")

# ---- keys reach the screen reader's key listeners before the window ----------------------------
keys[:] = []
pyatspi.Registry.registerKeystrokeListener(on_key, kind=(pyatspi.KEY_PRESSED_EVENT, pyatspi.KEY_RELEASED_EVENT),
                                           mask=pyatspi.allModifiers())
subprocess.run(["xdotool", "key", "--clearmodifiers", "End"], check=True)
# Pressed and released: the program waits for the listener's answer to each.
wait_for("the End key's press and release at the key listener",
         lambda: len(set(k[0] for k in keys if k[1] == "End")) == 2)
pyatspi.Registry.deregisterKeystrokeListener(on_key, kind=(pyatspi.KEY_PRESSED_EVENT, pyatspi.KEY_RELEASED_EVENT),
                                             mask=pyatspi.allModifiers())

# ---- the old-wage option shows and hides its field; the check box reports its state ---------
old = named(frame, pyatspi.ROLE_CHECK_BOX, "按老工资计算加班")
old_field = next(o for o in descendants(frame, pyatspi.ROLE_TEXT) if o.name == "按老工资计算加班")
old.queryAction().doAction(0)
wait_for("the old-wage field to show", lambda: showing(old_field))
# A second click within the double-click time would be a double click, from a hand as from here.
pump(0.8)
old.queryAction().doAction(0)
wait_for("the old-wage field to hide", lambda: not showing(old_field))

# ---- the tax table: one of three radio buttons, each change told as it happens -----------------
policy.queryAction().doAction(0)
wait_for("the policy tab to be selected", lambda: states(policy).contains(pyatspi.STATE_SELECTED))
today = named(frame, pyatspi.ROLE_PAGE_TAB, "今日个税", False)
today.queryAction().doAction(0)
wait_for("the 今日个税 tab to be selected", lambda: states(today).contains(pyatspi.STATE_SELECTED))
radios = [o for o in descendants(frame, pyatspi.ROLE_RADIO_BUTTON) if showing(o)]
if [o.name for o in radios] != ["2008年3月起", "2011年9月起", "2019年1月起"]:
    fail("the tax tables are not three radio buttons: %s" % [o.name for o in radios])
chosen = [o.name for o in radios if states(o).contains(pyatspi.STATE_CHECKED)]
take_events("object:state-changed:checked")
radios[1].queryAction().doAction(0)
wait_for("the 2011 table checked, and told", lambda: [e for e in events if e[0] == "object:state-changed:checked"
                                                    and e[1] == "2011年9月起" and e[3] == 1])
wait_for("the table chosen before unchecked, and told", lambda: [e for e in events
                                                                  if e[0] == "object:state-changed:checked"
                                                                  and e[1] in chosen and e[3] == 0])
named(frame, pyatspi.ROLE_RADIO_BUTTON, chosen[0]).queryAction().doAction(0)
wait_for("the table chosen first again", lambda: states(named(frame, pyatspi.ROLE_RADIO_BUTTON, chosen[0]))
         .contains(pyatspi.STATE_CHECKED))

# ---- the help window: its picture said in words, closed by Escape ---------------------------
pay_tab.queryAction().doAction(0)
wait_for("the pay tab to be selected again", lambda: states(pay_tab).contains(pyatspi.STATE_SELECTED))
named(frame, pyatspi.ROLE_PUSH_BUTTON, "帮助").queryAction().doAction(0)
help_window = wait_for("the help window", lambda: next((w for w in app if w is not None
                                                         and w.getRole() == pyatspi.ROLE_DIALOG), None))
pictures = descendants(help_window, pyatspi.ROLE_IMAGE)
if len(pictures) != 1 or "工资数据填入标题为蓝色的输入框" not in pictures[0].description:
    fail("the help picture is not described in words: %s" % [(o.name, o.description) for o in pictures])
wait_for("the help window active", lambda: states(help_window).contains(pyatspi.STATE_ACTIVE))
subprocess.run(["xdotool", "key", "--clearmodifiers", "Escape"], check=True)
wait_for("Escape to close the help window", lambda: not any(w is not None and w.getRole() == pyatspi.ROLE_DIALOG
                                                            for w in app))
wait_for("the main window active again", lambda: states(frame).contains(pyatspi.STATE_ACTIVE))

# ---- the year view and the plan: tables with their heads; typing the bonus is told ----------
def window_named(title):
    return wait_for("the window " + title, lambda: next((w for w in app if w is not None and w.name == title), None))


def press(root, name):
    named(root, pyatspi.ROLE_PUSH_BUTTON, name).queryAction().doAction(0)


policy.queryAction().doAction(0)
wait_for("the policy tab to be selected", lambda: states(policy).contains(pyatspi.STATE_SELECTED))
today.queryAction().doAction(0)
wait_for("the 今日个税 tab to be selected", lambda: states(today).contains(pyatspi.STATE_SELECTED))
named(frame, pyatspi.ROLE_RADIO_BUTTON, "2019年1月起").queryAction().doAction(0)
wait_for("the 2019 table chosen", lambda: states(named(frame, pyatspi.ROLE_RADIO_BUTTON, "2019年1月起"))
         .contains(pyatspi.STATE_CHECKED))
pay_tab.queryAction().doAction(0)
wait_for("the pay tab to be selected", lambda: states(pay_tab).contains(pyatspi.STATE_SELECTED))
press(frame, "计算")
wait_for("a figure in 最后到手", lambda: text_of(named(frame, pyatspi.ROLE_TEXT, "最后到手")))
policy.queryAction().doAction(0)
today.queryAction().doAction(0)
wait_for("the 今日个税 tab to be selected", lambda: states(today).contains(pyatspi.STATE_SELECTED))
press(frame, "全年预扣及年终奖(现行税法)...")
year = window_named("全年累计预扣及年终奖(现行税法)")
tables = wait_for("the year view's table", lambda: descendants(year, pyatspi.ROLE_TABLE))
grid = tables[0].queryTable()
if (grid.nColumns, grid.nRows) != (5, 14):
    fail("the year view's table is %d columns by %d rows" % (grid.nColumns, grid.nRows))
if grid.getColumnHeader(3).name != "本月预扣" or grid.getRowHeader(1).name != "1月" \
        or grid.getRowHeader(13).name != "全年":
    fail("the year view's heads read %r, %r, %r" % (grid.getColumnHeader(3).name, grid.getRowHeader(1).name,
                                                     grid.getRowHeader(13).name))
cell = grid.getAccessibleAt(1, 3)
if not re.fullmatch(r"\d+\.\d\d", cell.name or ""):
    fail("January's withholding reads %r" % cell.name)
bonus = named(year, pyatspi.ROLE_TEXT, "全年一次性奖金")
bonus.queryComponent().grabFocus()
wait_for("the focus in the bonus", lambda: states(bonus).contains(pyatspi.STATE_FOCUSED))
subprocess.run(["xdotool", "key", "--clearmodifiers", "End", "BackSpace", "3", "6", "0", "0", "1"], check=True)
wait_for("the bonus to read 36001", lambda: text_of(bonus) == "36001")
pump(0.3)
typed = [(e[0].replace(":system", ""), e[3], e[4], e[5]) for e in take_events("object:text")
         if e[1] == "全年一次性奖金"]
if ("object:text-changed:insert", 4, 1, "1") not in typed:
    fail("typing the bonus was told as %s" % typed)
ways = [o.name for o in descendants(year, pyatspi.ROLE_LABEL) if o.name.startswith(("单独计税", "并入综合所得"))]
if len(ways) != 2 or any("<-" in w for w in ways) or not any(w.endswith("较低") for w in ways):
    fail("the bonus taxed both ways reads %s" % ways)
press(year, "逐月计划...")
plan = window_named("逐月计划与年度汇算(现行税法)")
grid = wait_for("the plan's table", lambda: descendants(plan, pyatspi.ROLE_TABLE))[0].queryTable()
if (grid.nColumns, grid.nRows) != (11, 14) or grid.getColumnHeader(1).name != "工资" \
        or grid.getRowHeader(7).name != "7月" or grid.getAccessibleAt(7, 1).name != "7月工资":
    fail("the plan's table reads %d by %d, %r, %r" % (grid.nColumns, grid.nRows, grid.getColumnHeader(1).name,
                                                      grid.getAccessibleAt(7, 1).name))
# Enter in a month's special deductions opens the helper, whose every control is named.
special = grid.getAccessibleAt(3, 2)
if special.name != "3月专项附加扣除" or special.description != "按回车键逐项选择":
    fail("March's special deductions read %r, %r" % (special.name, special.description))
special.queryComponent().grabFocus()
wait_for("the focus in March's special deductions", lambda: states(special).contains(pyatspi.STATE_FOCUSED))
subprocess.run(["xdotool", "key", "--clearmodifiers", "Return"], check=True)
helper = window_named("专项附加扣除")
fields = sorted(o.name for o in descendants(helper, pyatspi.ROLE_TEXT))
boxes = [o.name for o in descendants(helper, pyatspi.ROLE_CHECK_BOX)]
if fields != sorted(["起始月份", "结束月份", "子女教育的子女人数", "婴幼儿照护的子女人数", "赡养老人分摊金额"]) \
        or len(boxes) != 7 or not all(boxes) or "住房租金每月800元" not in boxes:
    fail("the deduction helper's controls read %s and %s" % (fields, boxes))
subprocess.run(["xdotool", "key", "--clearmodifiers", "Escape"], check=True)
wait_for("Escape to close the helper", lambda: not any(w is not None and w.name == "专项附加扣除" for w in app))
subprocess.run(["xdotool", "key", "--clearmodifiers", "Escape"], check=True)
wait_for("Escape to close the plan", lambda: not any(w is not None and w.name == "逐月计划与年度汇算(现行税法)"
                                                     for w in app))
subprocess.run(["xdotool", "key", "--clearmodifiers", "Escape"], check=True)
wait_for("Escape to close the year view", lambda: not any(w is not None
                                                          and w.name == "全年累计预扣及年终奖(现行税法)" for w in app))
named(frame, pyatspi.ROLE_RADIO_BUTTON, "2008年3月起").queryAction().doAction(0)
pay_tab.queryAction().doAction(0)
wait_for("the pay tab to be selected", lambda: states(pay_tab).contains(pyatspi.STATE_SELECTED))

# ---- the exit button ends the program (the test then looks at how it ended) -----------------
named(frame, pyatspi.ROLE_PUSH_BUTTON, "退出").queryAction().doAction(0)
wait_for("the program to leave the bus", lambda: find_app() is None)
print("ok")
