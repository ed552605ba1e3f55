#!/bin/sh
# The welcome back's income after 10 hours away, for the station of each stage of `forecourt simulate`:
# the simulated player plays until a minute after each place is built, and the game is then opened on
# that save with its last time stamp 10 hours before the clock. Run from the checkout after a build:
#   sh tools/offline_income_by_stage.sh
set -e
prog=${FORECOURT:-build/forecourt}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# Each stage and the game hours after which that place stands (from `forecourt simulate`'s own lines).
for stage in "pump_1 0.05" "cafe 0.07" "pump_2 0.365" "car_wash 0.74" "pump_3 1.5" "hot_dog 2.65" \
             "pump_4 4.15" "car_service 7.06" "pizza 12.07" "ramen 19.06"; do
  set -- $stage
  "$prog" simulate --hours "$2" --store "$dir/$1.db" > /dev/null
  printf 'set text LastActive "22.12.2026, 00:00:00"\nstart\nprint key CurrentProfitPerMinute\nprint field MainField.OfflineIncome\n' > "$dir/$1.drive"
  echo "$1 (after $2 h of play):"
  "$prog" drive --store "$dir/$1.db" "$dir/$1.drive" | grep -v passed
done
