#!/usr/bin/env bash
# Makes the two house-ad clips (small WebM files, VP8 + Vorbis) from the game's own pictures and
# writes their VAST answers beside them under assets/Ads. Re-run after changing the pictures.
#   tools/make-house-ads.sh
set -euo pipefail
cd "$(dirname "$0")/.."
out=assets/Ads
mkdir -p "$out"
img=assets/Image

# clip NAME SECONDS BACKGROUND SHARD LASER TONE_HZ CAPTION
clip() {
    local name=$1 secs=$2 bg=$3 shard=$4 laser=$5 tone=$6 caption=$7
    # The background drifts up, a shard spins in from the left, a laser sweeps across; a soft
    # two-note tone underneath.
    ffmpeg -hide_banner -loglevel error -y \
        -loop 1 -t "$secs" -i "$bg" \
        -loop 1 -t "$secs" -i "$shard" \
        -loop 1 -t "$secs" -i "$laser" \
        -f lavfi -t "$secs" -i "sine=frequency=${tone}:sample_rate=44100" \
        -f lavfi -t "$secs" -i "sine=frequency=$((tone * 3 / 2)):sample_rate=44100" \
        -filter_complex "\
[0:v]scale=360:-2,crop=360:640:0:'min(ih-640, t*20)',setsar=1[bg];\
[1:v]format=rgba,scale=160:160,rotate='t*1.5':c=none:ow=230:oh=230[shard];\
[2:v]format=rgba,scale=360:24[laser];\
[bg][shard]overlay=x='-230+t*120':y=200:shortest=1[a];\
[a][laser]overlay=x=0:y='80+t*110':shortest=1,\
drawbox=x=0:y=500:w=360:h=90:color=black@0.45:t=fill,\
drawtext=fontfile=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf:text='${caption}':fontcolor=white:fontsize=30:x=(w-tw)/2:y=528,\
format=yuv420p[v];\
[3:a][4:a]amix=inputs=2,volume=0.5,afade=t=in:d=0.3,afade=t=out:st=$(echo "$secs - 0.5" | bc):d=0.5[s]" \
        -map "[v]" -map "[s]" -r 24 -c:v libvpx -b:v 300k -deadline good -auto-alt-ref 0 \
        -c:a libvorbis -q:a 2 -ac 2 "$out/$name.webm"
}

clip HouseRewarded 4 "$img/BG/bg_1.png" "$img/T/T_1.png" "$img/Laser/laser_1.png" 440 "Cut every shard"
clip HouseFullScreen 3 "$img/BG/bg_2.png" "$img/Planet/wq_01.png" "$img/Laser/laser_3.png" 523 "Shardfall"

# vast NAME SECONDS SKIPOFFSET
vast() {
    local name=$1 secs=$2 skip=$3 id
    id=$(echo "$name" | tr '[:upper:]' '[:lower:]')
    cat > "$out/$name.vast.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<!-- The house ad shown when no ad server is set. Its trackers are local: recorded, never sent. -->
<VAST version="4.0">
  <Ad id="$id">
    <InLine>
      <AdSystem>Shardfall house ads</AdSystem>
      <AdTitle>$name</AdTitle>
      <Error>local:$id/error?code=[ERRORCODE]</Error>
      <Impression>local:$id/impression</Impression>
      <Creatives>
        <Creative id="$id-1">
          <Linear${skip:+ skipoffset=\"$skip\"}>
            <Duration>00:00:0$secs.000</Duration>
            <TrackingEvents>
              <Tracking event="start">local:$id/start</Tracking>
              <Tracking event="firstQuartile">local:$id/firstQuartile</Tracking>
              <Tracking event="midpoint">local:$id/midpoint</Tracking>
              <Tracking event="thirdQuartile">local:$id/thirdQuartile</Tracking>
              <Tracking event="complete">local:$id/complete</Tracking>
              <Tracking event="skip">local:$id/skip</Tracking>
              <Tracking event="closeLinear">local:$id/closeLinear</Tracking>
            </TrackingEvents>
            <MediaFiles>
              <MediaFile delivery="progressive" type="video/webm" width="360" height="640">Ads/$name.webm</MediaFile>
            </MediaFiles>
          </Linear>
        </Creative>
      </Creatives>
    </InLine>
  </Ad>
</VAST>
XML
}

vast HouseRewarded 4 ""
vast HouseFullScreen 3 "00:00:01.500"
ls -l "$out"
