#!/usr/bin/env python3
"""Writes the HUD's templates (assets/UI/HUD/*.prefab.json, UI/PopText, UI/ComboBG, Image/UI/Wave,
Image/UI/CDT) at the 720 x 1280 design size. Edit the layout here and re-run; the JSON it writes is
what the game loads.

    tools/hud/layout.py
"""
import json, os, random
A = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")

def rt(amin=(0.5,0.5), amax=None, pos=(0,0), size=(100,100), pivot=(0.5,0.5)):
    amax = amax or amin
    return {"type":"RectTransform","anchorMin":list(amin),"anchorMax":list(amax),"pivot":list(pivot),
            "anchoredPosition":list(pos),"sizeDelta":list(size)}
def stretch(): return rt((0,0),(1,1),(0,0),(0,0))
def img(sprite="", color=(1,1,1,1), ray=False, fill=None, **kw):
    d={"type":"Image","sprite":sprite,"color":list(color),"raycastTarget":ray}
    if fill: d["type"]="Image"; d["fillMethod"]=fill; d.update({"fillAmount":0}); d["_filled"]=True
    d.update(kw); return d
def text(t, size=32, color=(1,1,1,1), align="MiddleCenter", ray=False):
    return {"type":"Text","text":t,"fontSize":size,"color":list(color),"alignment":align,"raycastTarget":ray,"wrap":False,"font":"Font/HudBold"}
def button(**kw):
    d={"type":"Button","pressedColor":[0.8,0.8,0.8,1]}; d.update(kw); return d
# Every button clicks when pressed (the sound pool's short path).
CLICK={"type":"SoundPlayer","playtype":"PlayOnClick","audioClip":"sound/Click1"}
def o(name, comps=None, children=None, active=None, scale=None):
    if comps and any(c.get("type")=="Button" for c in comps): comps=comps+[dict(CLICK)]
    d={"name":name,"components":comps}
    if active is not None: d["active"]=active
    if scale is not None: d["scale"]=scale
    if children: d["children"]=children
    return d
def fix(x):
    if isinstance(x, dict):
        if x.pop("_filled", None): x["type"]="Image"; x["type_"]="Filled"
        for v in x.values(): fix(v)
    elif isinstance(x, list):
        for v in x: fix(v)
def write(path, obj):
    fix(obj)
    p=os.path.join(A,path+".prefab.json"); os.makedirs(os.path.dirname(p),exist_ok=True)
    open(p,"w").write(json.dumps(obj,indent=1).replace('"type_": "Filled"','"imageType": "Filled"')+"\n")

WHITE=(1,1,1,1); AMBER=(1,0.8,0.3,1); CYAN=(0.45,0.9,1,1); SOFT=(0.85,0.92,1,0.85)
TOP=(0.5,1)

# ---- top bar: points, level, progress, bullets --------------------------------------------
topbar = o("TopBar", [stretch()], [
  o("Plate", [rt((0,1),(1,1),(0,-85),(-24,150)), img("Image/UI/top_plate")]),
  o("PointFlash", [rt((0,1),(0,1),(120,-82),(210,120)), img("Image/UI/flash", (1,1,1,0)), {"type":"WaveUI"}]),
  o("Points", [rt((0,1),(0,1),(120,-82),(200,70)), {"type":"Animator","clips":["Anim/HUD/text_texiao_01"]}], [
     o("PointText", [rt((0,0),(1,1),(0,0),(0,0)), text("0", 46, WHITE), {"type":"ClickPercentText"}]),
     o("Caption", [rt((0.5,1),(0.5,1),(0,4),(200,24)), text("POINTS", 18, SOFT)])]),
  o("Level", [rt(TOP,TOP,(0,-58),(170,84)), img("Image/UI/level_badge", ray=True), button(), {"type":"LevelNum","text":"Level/LevelText"},
     # the level number opens the level list
     {"type":"PanelButton","action":"OpenPanel","panel":"UI/Panels/LevelListPanel"}], [
     o("Caption", [rt((0.5,1),(0.5,1),(0,-14),(160,22)), text("LEVEL", 16, SOFT)]),
     o("LevelText", [rt((0,0),(1,0),(0,30),(0,48)), text("1", 40, WHITE)])]),
  o("ProgressBG", [rt(TOP,TOP,(0,-126),(300,26)), img("Image/UI/bar_bg")], [
     o("Fill", [rt((0,0),(1,1),(0,0),(0,0)), img("Image/UI/bar_fill", fill="Horizontal"),
                {"type":"BarSlowChange"}, {"type":"ClickPercentProgressUI"}]),
     o("Goal", [rt((1,0.5),(1,0.5),(4,0),(40,40)), img("Image/UI/goal_star")])]),
  o("BulletIcon", [rt((1,1),(1,1),(-190,-82),(36,60)), img("Image/UI/bullet_icon")]),
  o("Bullets", [rt((1,1),(1,1),(-95,-82),(130,70)), text("x20", 40, WHITE, "MiddleLeft"),
                {"type":"Animator","clips":["Anim/HUD/BulletNumShow"]}, {"type":"BulletNumUI"}], [
     o("NoBullet", [rt((0,0.5),(0,0.5),(-30,0),(64,64)), img("Image/UI/no_bullet")], active=False)]),
  o("PopNum", [rt((0,1),(0,1),(200,-215),(10,10)), {"type":"PopNumUI"}]),
  o("Waves", [rt(TOP,TOP,(0,0),(10,10)), {"type":"WaveEffectUI"}]),
])
write("UI/HUD/TopBar", topbar)
# The points counter's text changes from the game manager only, so the BulletNumUI's
# first child is the no-bullet marker (the order above matters).

write("UI/PopText", o("PopText", [rt((0.5,0.5),(0.5,0.5),(0,0),(220,60)), text("+ 0", 40, AMBER),
      {"type":"FontFly","flyLength":90,"speed":3}, {"type":"UITextFade","DelayTime":0.45,"AniTime":0.35}]))

# ---- combo -------------------------------------------------------------------------------
combo = o("Combo", [rt((1,1),(1,1),(-105,-212),(200,96)), {"type":"Animator","clips":["Anim/HUD/ComboT"]},
                    {"type":"ComboNumUI","text1":"Small","text2":"Big","great":"Great"}], [
   o("Great", [rt((0.5,0.5),(0.5,0.5),(-10,-86),(210,70)), img("Image/T/T_01")], active=False),
   o("Small", [rt((0,0),(1,1),(0,0),(0,0)), text("0", 56, CYAN)]),
   o("Big", [rt((0,0),(1,1),(0,0),(0,0)), text("0", 70, AMBER)], active=False),
   o("Caption", [rt((0.5,1),(0.5,1),(0,6),(200,24)), text("COMBO", 18, SOFT)]),
])
write("UI/HUD/Combo", combo)

# ---- first-play hint ---------------------------------------------------------------------
write("UI/HUD/TapHint", o("TapHint", [rt((0.5,0),(0.5,0),(0,500),(420,160)), {"type":"TapTheScreenUI"}], [
   o("Ring", [rt((0.5,1),(0.5,1),(0,-40),(90,90)), img("Image/UI/tap_ring")]),
   o("Label", [rt((0.5,0),(0.5,0),(0,30),(420,50)), text("TAP TO FIRE", 40, WHITE), {"type":"UITextBlink","DelayTime":0.6}])]))

# ---- iris --------------------------------------------------------------------------------
write("UI/HUD/Iris", o("IrisPanel", [stretch(), {"type":"MaskHole","color":[0.03,0.04,0.09,0.9],"raycastTarget":False,"hole":"Iris"}], [
   o("Iris", [rt((0.5,0.5),(0.5,0.5),(0,0),(200,200)), img("Image/UI/iris_ring"), {"type":"RetryCountDownMask"}])]))

# ---- energy and burst --------------------------------------------------------------------
energy = o("Charge", [rt((0,0),(0,0),(105,115),(170,170)),
                      {"type":"chargeUI","icon":"VideoIcon","chargedEffect":"Charged","clickButton":"BurstButton"}], [
   o("GaugeBG", [rt((0,0),(1,1),(0,0),(0,0)), img("Image/UI/gauge_bg")]),
   o("Gauge", [rt((0,0),(1,1),(0,0),(0,0)), img("Image/UI/gauge_fill", fill="Radial360", fillOrigin=2),
               {"type":"EnergyProgressUI"}]),
   o("Charged", [rt((0.5,0.5),(0.5,0.5),(0,0),(230,230)), img("Image/UI/charged"),
                 {"type":"Animator","clips":["Anim/HUD/ChargedSpin"],"defaultState":"ChargedSpin"}], active=False),
   o("VideoIcon", [rt((0.5,0.5),(0.5,0.5),(0,0),(96,96)), img("Sprites/shipin", ray=True), button()]),
   o("BurstButton", [rt((0.5,0.5),(0.5,0.5),(0,0),(132,132)), img("Image/UI/burst_button", ray=True), button(),
                     {"type":"Animator","clips":["Anim/HUD/BurstReady"],"defaultState":"BurstReady"}], [
      o("Label", [rt((0.5,0),(0.5,0),(0,-26),(200,36)), text("BURST", 26, AMBER)])], active=False),
   o("Tip", [rt((0.5,1),(0.5,1),(70,70),(260,92)), img("Image/UI/tip_bubble"), {"type":"ClickToBurstUI"}], [
      o("Label", [rt((0,0),(1,1),(0,8),(0,0)), text("Tap to burst!", 28, (0.1,0.12,0.2,1)), {"type":"UITextBlink","DelayTime":0,"MinAlpha":0.45}])]),
])
write("UI/HUD/Energy", energy)

# ---- free burst offer after a clear ------------------------------------------------------
write("UI/HUD/FreeBurst", o("FreeBurst", [rt((0.5,0),(0.5,0),(0,330),(460,120)), img("Image/UI/panel_small"), {"type":"FreeBurst","videoButton":"Video"}], [
   o("Label", [rt((0,0.5),(0,0.5),(150,0),(280,80)), text("Start the next level\nwith a full burst", 24, WHITE)]),
   o("Video", [rt((1,0.5),(1,0.5),(-80,0),(120,84)), img("Image/UI/btn_video", ray=True), button()], [
      o("Icon", [rt((0.5,0.5),(0.5,0.5),(0,0),(60,60)), img("Sprites/shipin")])])]))

# ---- retry and next ----------------------------------------------------------------------
flow = o("RetryFlow", [stretch()], [
   o("BulletOffer", [rt((0.5,0.5),(0.5,0.5),(0,40),(520,420)), img("Image/UI/panel"),
                     {"type":"RetryBulletsUI","retry":"RetryButton","recount":"BulletOffer/Count","videoButton":"BulletOffer/Video"}], [
      o("Title", [rt((0.5,1),(0.5,1),(0,-60),(480,60)), text("Out of bullets!", 44, WHITE)]),
      o("Video", [rt((0.5,0.5),(0.5,0.5),(0,-10),(340,110)), img("Image/UI/btn_video", ray=True), button()], [
         o("Icon", [rt((0,0.5),(0,0.5),(62,0),(64,64)), img("Sprites/shipin")]),
         o("Label", [rt((0,0),(1,1),(40,0),(-80,0)), text("+ bullets", 40, (0.15,0.1,0.05,1))])]),
      o("Count", [rt((0.5,0),(0.5,0),(0,60),(120,80)), text("3", 60, SOFT)])]),
   o("RetryButton", [rt((0.5,0.5),(0.5,0.5),(0,-260),(150,150)), img("Image/UI/btn_retry", ray=True), button(),
                     {"type":"RetryButton","adAddBulletObj":"BulletOffer"}], [
      o("Label", [rt((0.5,0),(0.5,0),(0,-30),(220,44)), text("Retry", 34, WHITE, ray=True)])]),
   o("AdRetryPanel", [rt((0.5,0.5),(0.5,0.5),(0,0),(540,460)), img("Image/UI/panel"),
                      {"type":"AdRetryButton","retryButton":"AdRetryPanel/Retry","continueButton":"AdRetryPanel/Continue"}], [
      o("Title", [rt((0.5,1),(0.5,1),(0,-64),(500,60)), text("Stuck on this one?", 40, WHITE)]),
      o("Retry", [rt((0.5,0.5),(0.5,0.5),(0,10),(360,104)), img("Image/UI/btn_video", ray=True), button()], [
         o("Icon", [rt((0,0.5),(0,0.5),(60,0),(60,60)), img("Sprites/shipin")]),
         o("Label", [rt((0,0),(1,1),(40,0),(-80,0)), text("Try again", 38, (0.15,0.1,0.05,1))])]),
      o("Continue", [rt((0.5,0.5),(0.5,0.5),(0,-130),(360,96)), img("Image/UI/btn_plain", ray=True), button()], [
         o("Label", [rt((0,0),(1,1),(0,0),(0,0)), text("Skip level", 36, WHITE)])])]),
   o("ClearWave", [rt((0.5,0.5),(0.5,0.5),(0,60),(720,720)), img("Image/UI/clear_wave"),
                   {"type":"Animator","clips":["Anim/HUD/ClearWave"],"defaultState":"ClearWave"}]),
   o("NextButton", [rt((0.5,0),(0.5,0),(0,170),(330,120)), img("Image/UI/btn_next", ray=True), button(),
                    {"type":"NextButton","waveEffect":"ClearWave"},
                    {"type":"Animator","clips":["Anim/HUD/NextShow"],"defaultState":"NextShow"}], [
      o("Label", [rt((0,0),(1,1),(0,4),(0,0)), text("NEXT", 52, WHITE)])]),
])
write("UI/HUD/RetryFlow", flow)

write("UI/HUD", o("HUD", [stretch()], [
   {"template":"UI/HUD/TopBar"}, {"template":"UI/HUD/Combo"}, {"template":"UI/HUD/TapHint"},
   {"template":"UI/HUD/Iris"}, {"template":"UI/HUD/Energy"}, {"template":"UI/HUD/FreeBurst"},
   {"template":"UI/HUD/RetryFlow"}]))

# ---- world objects -----------------------------------------------------------------------
write("UI/ComboBG", o("ComboBG", scale=[2,2], comps=[{"type":"SpriteRenderer","sprite":"Image/UI/combo_bg","color":[1,1,1,0],"sortingOrder":-5},
                                   {"type":"ComboBGUI"}]))
w = o("Wave", [{"type":"SpriteRenderer","sprite":"Image/UI/wave","shader":"particle_additive","sortingOrder":20,"color":[1,0.85,0.45,0.45]},
               {"type":"GlowFade","duration":0.4,"endScale":1.8}], scale=[0.8,0.8])
# Where the points counter sits on the design screen, in world units.
w["pos"] = [-2.4, 5.6, 0]
write("Image/UI/Wave", w)

ribbons = []
rnd = random.Random(7)
cols = ["ribbon_1","ribbon_2","ribbon_3","ribbon_4"]
for i in range(14):
    x = 8.33 + rnd.uniform(-3.2, 3.2)
    y0 = rnd.uniform(6.8, 9.5)
    d = {"name":"Strip%d"%i, "pos":[x, y0, 0], "rot": rnd.uniform(-40,40),
         "components":[{"type":"SpriteRenderer","sprite":"Image/UI/"+cols[i%4],"sortingOrder":30},
                       {"type":"PathTween","waypoints":[[x, y0, 0],[x + rnd.uniform(-1,1), y0-7.5, 0],[x + rnd.uniform(-1.5,1.5), y0-16, 0]],
                        "duration": rnd.uniform(2.6,3.6), "pathType":"CatmullRom", "loops":-1, "loopType":"Restart",
                        "delay": rnd.uniform(0,0.6), "isLocal": True}]}
    ribbons.append(d)
ribbons.append({"name":"Banner","pos":[8.33, 1.9, 0],"components":[{"type":"SpriteRenderer","sprite":"Image/UI/clear_banner","sortingOrder":31},
               {"type":"Animator","clips":["Anim/HUD/BannerIn"],"defaultState":"BannerIn"}]})
write("Image/UI/CDT", {"name":"CDT","children":ribbons})
