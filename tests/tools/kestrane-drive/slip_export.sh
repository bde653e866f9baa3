#!/bin/sh
# The year plan's "导出本月工资单..." writes, through the save chooser, exactly what
# kestrane-calc --statement-csv prints for the same month. A cancelled chooser writes nothing, a
# file that cannot be written is said, and before any compute there is no slip to export.
#   slip_export.sh DRIVE CALC WORK
set -u
drive=$1
calc=$2
work=$3
rm -rf "$work"
mkdir -p "$work/settings/Ravelo"

month='TaxTable=2019
Special=1500
TextPerMes(0)=12345.67
TextPerMes(2)=300
TextJiaBan(0)=8
TextPerJia(4)=100
compute'
plan='click ucXTab1 130 10
click ucXTab2 330 10
click ComNianDu
click ForYear.ComPlan'
printf '%s\n' "$month" | "$calc" --statement-csv >"$work/calc.csv" || exit 1
[ -s "$work/calc.csv" ] || { echo "kestrane-calc wrote no slip"; exit 1; }

# Before a compute the plan has no month, and the chooser is not even asked.
printf '%s\n' "$plan" "choose $work/early.csv" "click ForPlan.ComSlip" "key Escape" "key Escape" "key alt+F4" |
  "$drive" --settings "$work/settings" >"$work/early.out" 2>"$work/early.err" || { cat "$work/early.err"; exit 1; }
grep -qx 'message 导出|没有可导出的工资单: 工资计算页还没有计算结果,请先按"计  算"。' "$work/early.out" ||
  { echo "no notice before a compute:"; cat "$work/early.out"; exit 1; }
[ ! -e "$work/early.csv" ] || { echo "a slip was written before a compute"; exit 1; }

printf '%s\n' "$month" "$plan" "choose $work/slip.csv" "click ForPlan.ComSlip" "choose" "click ForPlan.ComSlip" \
  "choose $work/no such folder/slip.csv" "click ForPlan.ComSlip" "key Escape" "key Escape" "key alt+F4" |
  "$drive" --settings "$work/settings" >"$work/out" 2>"$work/err" || { cat "$work/err"; exit 1; }
cmp "$work/calc.csv" "$work/slip.csv" || { echo "the exported slip differs from kestrane-calc's"; exit 1; }
[ "$(grep -c '^message ' "$work/out")" -eq 1 ] &&
  grep -qx "message 导出|无法写入文件:\\\\r\\\\n$work/no such folder/slip.csv" "$work/out" ||
  { echo "the unwritable file was not said once:"; grep '^message' "$work/out"; exit 1; }
echo "the exported slip is kestrane-calc's, $(wc -c <"$work/slip.csv") bytes"
