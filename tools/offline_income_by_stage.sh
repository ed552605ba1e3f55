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
# The pump's stage is taken at 5 s, before the cafe, which the start money buys right after it.
for stage in "pump_1 0.0014" "cafe 0.019" "pump_2 0.271" "car_wash 0.569" "pump_3 0.939" "hot_dog 1.277" \
             "pump_4 1.653" "car_service 2.571" "pizza 5.856" "ramen 12.32"; do
  set -- $stage
  "$prog" simulate --hours "$2" --store "$dir/$1.db" > /dev/null
  printf 'set text LastActive "22.12.2026, 00:00:00"\nstart\nprint key CurrentProfitPerMinute\nprint field MainField.OfflineIncome\n' > "$dir/$1.drive"
  echo "$1 (after $2 h of play):"
  "$prog" drive --store "$dir/$1.db" "$dir/$1.drive" | grep -v passed
done
