<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
  <context>
    <name>ReadFile</name>
    <message>
      <source>it is a symbolic link; the program does not use a file through a link</source>
      <translation>它是符号链接；程序不通过链接使用文件</translation>
    </message>
    <message>
      <source>it is not a regular file (a FIFO, a device or a socket)</source>
      <translation>它不是普通文件（是管道、设备或套接字）</translation>
    </message>
    <message>
      <source>it is a folder</source>
      <translation>它是文件夹</translation>
    </message>
    <message>
      <source>the file holds %1 bytes, more than the %2 bytes such a file can hold; it was not read</source>
      <translation>文件有 %1 字节，超过此类文件最多 %2 字节；未读取</translation>
    </message>
  </context>
  <context>
    <name>IniFile</name>
    <message>
      <source>Cannot read %1: %2</source>
      <translation>无法读取 %1：%2</translation>
    </message>
    <message>
      <source>Cannot save %1: %2</source>
      <translation>无法保存 %1：%2</translation>
    </message>
    <message>
      <source>invalid section name "%1"</source>
      <translation>无效的节名“%1”</translation>
    </message>
    <message>
      <source>invalid key name "%1"</source>
      <translation>无效的键名“%1”</translation>
    </message>
    <message>
      <source>the value of %1 contains a line break</source>
      <translation>%1 的值含有换行符</translation>
    </message>
    <message>
      <source>the value of %1 begins or ends with a blank</source>
      <translation>%1 的值以空格开头或结尾</translation>
    </message>
  </context>
  <context>
    <name>WriteCheck</name>
    <message>
      <source>Tamsel cannot write to the folder %1: %2.
Settings, profiles and records changed in this session cannot be saved there.</source>
      <translation>Tamsel 无法写入文件夹 %1：%2。
本次运行中更改的设置、参数和记录无法保存到那里。</translation>
    </message>
    <message>
      <source>The account %1 must be in the group &quot;%2&quot; of the station&apos;s operators. An administrator adds it with
    sudo adduser %1 %2
then log in again.</source>
      <translation>账户 %1 必须属于返修台操作员组“%2”。请管理员执行
    sudo adduser %1 %2
然后重新登录。</translation>
    </message>
  </context>
  <context>
    <name>PasswordSettings</name>
    <message>
      <source>The password file %1 cannot be read: %2.
The station stays locked and the profile table protected while it cannot be read.</source>
      <translation>无法读取密码文件 %1：%2。
在能读取该文件之前，返修台保持锁定，参数表保持保护。</translation>
    </message>
  </context>
  <context>
    <name>FiguresPanel</name>
    <message>
      <source>Fail so far</source>
      <translation>目前不合格</translation>
    </message>
    <message>
      <source>in progress</source>
      <translation>进行中</translation>
    </message>
    <message>
      <source>Index</source>
      <translation>指数</translation>
    </message>
    <message>
      <source>Margin</source>
      <translation>余量</translation>
    </message>
    <message>
      <source>Process window index: %1</source>
      <translation>工艺窗口指数: %1</translation>
    </message>
    <message>
      <source>Ramp-down, peak to liquidus (average)</source>
      <translation>降温速率, 峰值至液相线(平均)</translation>
    </message>
    <message>
      <source>Ramp-up, liquidus to peak (average)</source>
      <translation>升温速率, 液相线至峰值(平均)</translation>
    </message>
    <message>
      <source>Recording: Fail so far</source>
      <translation>记录中: 目前不合格</translation>
    </message>
    <message>
      <source>Recording: in progress</source>
      <translation>记录中: 进行中</translation>
    </message>
    <message>
      <source>The marks judge Tc, the joint&apos;s temperature; Tb is shown for the board.</source>
      <translation>判定依据焊点温度 Tc; Tb 为板底温度，仅供参考。</translation>
    </message>
    <message>
      <source>The verdict comes when the recording ends.</source>
      <translation>记录结束后给出结论。</translation>
    </message>
    <message>
      <source>Time within 5 °C of peak</source>
      <translation>峰值5 °C以内时间</translation>
    </message>
    <message>
      <source>Process figures</source>
      <translation>工艺数据</translation>
    </message>
    <message>
      <source>Peak</source>
      <translation>峰值温度</translation>
    </message>
    <message>
      <source>Time 25 °C to peak</source>
      <translation>25 °C至峰值时间</translation>
    </message>
    <message>
      <source>Time above liquidus</source>
      <translation>液相线以上时间</translation>
    </message>
    <message>
      <source>Steepest heating slope</source>
      <translation>最陡升温斜率</translation>
    </message>
    <message>
      <source>Steepest cooling slope</source>
      <translation>最陡降温斜率</translation>
    </message>
    <message>
      <source>Soak time (band low to high)</source>
      <translation>保温时间(保温区下限至上限)</translation>
    </message>
    <message>
      <source>Largest Tc-Tb difference</source>
      <translation>最大Tc-Tb温差</translation>
    </message>
    <message>
      <source>Verdict: %1</source>
      <translation>结论: %1</translation>
    </message>
    <message>
      <source>Pass</source>
      <translation>合格</translation>
    </message>
    <message>
      <source>Fail</source>
      <translation>不合格</translation>
    </message>
    <message>
      <source>none</source>
      <translation>无</translation>
    </message>
    <message>
      <source>Not enough samples for figures.</source>
      <translation>采样数据不足，无法计算工艺数据。</translation>
    </message>
    <message>
      <source>Liquidus %1 (TL of the record)</source>
      <translation>液相线 %1 (记录的TL)</translation>
    </message>
    <message>
      <source>Liquidus %1 (process window)</source>
      <translation>液相线 %1 (工艺窗口)</translation>
    </message>
    <message>
      <source>Soak band %1 - %2</source>
      <translation>保温区 %1 - %2</translation>
    </message>
    <message>
      <source>Steepest slopes over %1 s</source>
      <translation>最陡斜率按 %1 s 拟合</translation>
    </message>
    <message numerus="yes">
      <source>%n sample(s) left out: no new reading had come from the station, so they only repeated the one before.</source>
      <translation>
        <numerusform>忽略了 %n 个采样: 当时返修台没有发来新的读数，它们只是重复前一个采样。</numerusform>
      </translation>
    </message>
    <message>
      <source>Time of peak</source>
      <translation>峰值时刻</translation>
    </message>
    <message>
      <source>Process window...</source>
      <translation>工艺窗口...</translation>
    </message>
    <message>
      <source>Figure</source>
      <translation>项目</translation>
    </message>
    <message>
      <source>Limits</source>
      <translation>极限</translation>
    </message>
    <message>
      <source>Mark</source>
      <translation>判定</translation>
    </message>
    <message>
      <source>The process window of the settings file cannot be used (%1); the lead-free defaults apply.</source>
      <translation>设置文件中的工艺窗口无法使用(%1)，采用无铅默认值。</translation>
    </message>
  </context>
  <context>
    <name>LivePanel</name>
    <message>
      <source>Exit</source>
      <translation>退出</translation>
    </message>
    <message>
      <source>Begin</source>
      <translation>开始</translation>
    </message>
    <message>
      <source>Fan</source>
      <translation>冷却风扇</translation>
    </message>
    <message>
      <source>Vacuum-pump</source>
      <translation>真空泵</translation>
    </message>
    <message>
      <source>Top-heater</source>
      <translation>顶部加热器</translation>
    </message>
    <message>
      <source>Bottom-heater</source>
      <translation>底部加热器</translation>
    </message>
    <message>
      <source>Fan-inside</source>
      <translation>冷却风扇缩进</translation>
    </message>
    <message>
      <source>Fan-outside</source>
      <translation>冷却风扇伸出</translation>
    </message>
    <message>
      <source>Top Heater up</source>
      <translation>顶部加热器在顶部</translation>
    </message>
    <message>
      <source>Top Heater down</source>
      <translation>顶部加热器在底部</translation>
    </message>
    <message>
      <source>Flow</source>
      <translation>流程</translation>
    </message>
    <message>
      <source>Soldering or Desoldering</source>
      <translation>焊接与拆焊</translation>
    </message>
  </context>
  <context>
    <name>OperationRecordExport</name>
    <message>
      <source>CSV file, UTF-8</source>
      <translation>CSV文件（UTF-8）</translation>
    </message>
    <message>
      <source>Excel file</source>
      <translation>Excel文件</translation>
    </message>
    <message>
      <source>Cannot read "%1": %2</source>
      <translation>无法读取"%1"：%2</translation>
    </message>
    <message>
      <source>Cannot write "%1": %2</source>
      <translation>无法写入"%1"：%2</translation>
    </message>
  </context>
  <context>
    <name>OperatorInputPanel</name>
    <message>
      <source>board serial</source>
      <translation>板序列号</translation>
    </message>
    <message>
      <source>component reference</source>
      <translation>元件位号</translation>
    </message>
    <message>
      <source>outcome</source>
      <translation>结果</translation>
    </message>
    <message>
      <source>removed</source>
      <translation>已拆除</translation>
    </message>
    <message>
      <source>replaced</source>
      <translation>已更换</translation>
    </message>
    <message>
      <source>reflowed</source>
      <translation>已重熔</translation>
    </message>
    <message>
      <source>scrapped</source>
      <translation>已报废</translation>
    </message>
    <message>
      <source>aborted</source>
      <translation>已中止</translation>
    </message>
    <message>
      <source>Date of record:</source>
      <translation>记录日期</translation>
    </message>
    <message>
      <source>Headline</source>
      <translation>标题</translation>
    </message>
    <message>
      <source>operator</source>
      <translation>操作者</translation>
    </message>
    <message>
      <source>board</source>
      <translation>PCB板</translation>
    </message>
    <message>
      <source>component</source>
      <translation>元件</translation>
    </message>
    <message>
      <source>Profile type</source>
      <translation>操作类型</translation>
    </message>
    <message>
      <source>Orientation</source>
      <translation>位置</translation>
    </message>
    <message>
      <source>ShutterX</source>
      <translation>光圈X</translation>
    </message>
    <message>
      <source>ShutterY</source>
      <translation>光圈Y</translation>
    </message>
    <message>
      <source>Actual IR Parameter</source>
      <translation>参数</translation>
    </message>
    <message>
      <source>Soldering</source>
      <translation>焊接</translation>
    </message>
    <message>
      <source>Desoldering</source>
      <translation>拆焊</translation>
    </message>
    <message>
      <source>left down</source>
      <translation>左下</translation>
    </message>
    <message>
      <source>left up</source>
      <translation>左上</translation>
    </message>
    <message>
      <source>right down</source>
      <translation>右下</translation>
    </message>
    <message>
      <source>right up</source>
      <translation>右上</translation>
    </message>
  </context>
  <context>
    <name>OptionsCommand</name>
    <message>
      <source>'%1' is not a valid floating point value</source>
      <translation>'%1'不是有效的浮点数</translation>
    </message>
  </context>
  <context>
    <name>ProfileImport</name>
    <message>
      <source>Parameter File</source>
      <translation>Parameter File</translation>
    </message>
    <message>
      <source>Are you sure Import parameters from "%1"?</source>
      <translation>确认从文件"%1"导入参数?</translation>
    </message>
    <message>
      <source>Successful  import  parameters , the  program  will  be  terminate , restart  please!</source>
      <translation>导入参数成功，程序将关闭，请重新启动软件?</translation>
    </message>
  </context>
  <context>
    <name>ProfilePage</name>
    <message>
      <source>profile download</source>
      <translation>下载数据</translation>
    </message>
    <message>
      <source>upload profile</source>
      <translation>上载数据</translation>
    </message>
    <message>
      <source>Add a row</source>
      <translation>增加行</translation>
    </message>
    <message>
      <source>Del the row</source>
      <translation>删除行</translation>
    </message>
    <message>
      <source>&amp;Copy</source>
      <translation>复制</translation>
    </message>
    <message>
      <source>&amp;Paste</source>
      <translation>粘贴</translation>
    </message>
    <message>
      <source>the file holds fewer profiles than it announces</source>
      <translation>文件中的参数行少于其声明的行数</translation>
    </message>
    <message>
      <source>I/O error reading "%1": %2</source>
      <translation>输入/输出错误：无法读取"%1"：%2</translation>
    </message>
    <message>
      <source>I/O error writing "%1": %2</source>
      <translation>输入/输出错误：无法写入"%1"：%2</translation>
    </message>
    <message>
      <source>The parameter list is protected.</source>
      <translation>参数已被密码保护！</translation>
    </message>
    <message>
      <source>To modify the list you have to deactivate the password protection.</source>
      <translation>请先取消参数密码保护.</translation>
    </message>
    <message>
      <source>no item!</source>
      <translation>没有可上载的项!</translation>
    </message>
    <message>
      <source>The MCU has not answered yet. Please wait until communication is established.</source>
      <translation>MCU尚未应答，请等待通讯建立后再操作。</translation>
    </message>
    <message>
      <source>Row %1: %2</source>
      <translation>第%1行：%2</translation>
    </message>
    <message>
      <source>Are you sure upload to flow %1?</source>
      <translation>请确认上载当前参数项到流程%1?</translation>
    </message>
    <message>
      <source>Are you sure download to board"%1"?</source>
      <translation>请确认下载当前参数到PCB板"%1"?</translation>
    </message>
    <message>
      <source>Are you sure delete the row"%1"?</source>
      <translation>确认删除参数行"%1"?</translation>
    </message>
  </context>
  <context>
    <name>ProtectionPasswordDialog</name>
    <message>
      <source>Changed login password</source>
      <translation>修改密码</translation>
    </message>
  </context>
  <context>
    <name>RunHistoryWindow</name>
    <message>
      <source>%1 runs</source>
      <translation>%1 次运行</translation>
    </message>
    <message>
      <source>Compare runs...</source>
      <translation>比较运行...</translation>
    </message>
    <message>
      <source>%1, %2</source>
      <translation>%1，%2</translation>
    </message>
    <message>
      <source>Apply</source>
      <translation>应用</translation>
    </message>
    <message>
      <source>Board</source>
      <translation>电路板</translation>
    </message>
    <message>
      <source>Chart</source>
      <translation>图表</translation>
    </message>
    <message>
      <source>Compare selected</source>
      <translation>比较所选</translation>
    </message>
    <message>
      <source>Component</source>
      <translation>元件</translation>
    </message>
    <message>
      <source>Control chart</source>
      <translation>控制图</translation>
    </message>
    <message>
      <source>Date</source>
      <translation>日期</translation>
    </message>
    <message>
      <source>Draw a chart first.</source>
      <translation>请先绘制图表。</translation>
    </message>
    <message>
      <source>Export chart</source>
      <translation>导出图表</translation>
    </message>
    <message>
      <source>Export chart...</source>
      <translation>导出图表...</translation>
    </message>
    <message>
      <source>Exported to %1</source>
      <translation>已导出到 %1</translation>
    </message>
    <message>
      <source>Fail</source>
      <translation>不合格</translation>
    </message>
    <message>
      <source>File</source>
      <translation>文件</translation>
    </message>
    <message>
      <source>From</source>
      <translation>从</translation>
    </message>
    <message>
      <source>Index</source>
      <translation>指数</translation>
    </message>
    <message>
      <source>Individuals</source>
      <translation>单值</translation>
    </message>
    <message>
      <source>LCL</source>
      <translation>LCL</translation>
    </message>
    <message>
      <source>LSL</source>
      <translation>LSL</translation>
    </message>
    <message>
      <source>MR</source>
      <translation>MR</translation>
    </message>
    <message>
      <source>Mean</source>
      <translation>均值</translation>
    </message>
    <message>
      <source>Moving range</source>
      <translation>移动极差</translation>
    </message>
    <message>
      <source>Open record</source>
      <translation>打开记录</translation>
    </message>
    <message>
      <source>Operator</source>
      <translation>操作员</translation>
    </message>
    <message>
      <source>Outcome</source>
      <translation>结果</translation>
    </message>
    <message>
      <source>PNG image (*.png);;PDF document (*.pdf)</source>
      <translation>PNG 图像 (*.png);;PDF 文档 (*.pdf)</translation>
    </message>
    <message>
      <source>Pass</source>
      <translation>合格</translation>
    </message>
    <message>
      <source>Peak</source>
      <translation>峰值</translation>
    </message>
    <message>
      <source>Print...</source>
      <translation>打印...</translation>
    </message>
    <message>
      <source>Profile</source>
      <translation>曲线</translation>
    </message>
    <message>
      <source>Reference</source>
      <translation>位号</translation>
    </message>
    <message>
      <source>Cycle</source>
      <translation>加热次数</translation>
    </message>
    <message>
      <source>Run history</source>
      <translation>运行历史</translation>
    </message>
    <message>
      <source>Runs</source>
      <translation>运行</translation>
    </message>
    <message>
      <source>Select two runs or more to compare.</source>
      <translation>请选择两次或更多运行进行比较。</translation>
    </message>
    <message>
      <source>Serial</source>
      <translation>序列号</translation>
    </message>
    <message>
      <source>Station</source>
      <translation>工作站</translation>
    </message>
    <message>
      <source>Tc of %1 runs</source>
      <translation>%1 次运行的 Tc</translation>
    </message>
    <message>
      <source>The chart cannot be written to %1</source>
      <translation>无法将图表写入 %1</translation>
    </message>
    <message>
      <source>The newest %1 runs</source>
      <translation>最新的 %1 次运行</translation>
    </message>
    <message>
      <source>The run history cannot be read: %1</source>
      <translation>无法读取运行历史：%1</translation>
    </message>
    <message>
      <source>These record files cannot be read: %1</source>
      <translation>无法读取以下记录文件：%1</translation>
    </message>
    <message>
      <source>To</source>
      <translation>到</translation>
    </message>
    <message>
      <source>UCL</source>
      <translation>UCL</translation>
    </message>
    <message>
      <source>USL</source>
      <translation>USL</translation>
    </message>
    <message>
      <source>Verdict</source>
      <translation>判定</translation>
    </message>
    <message>
      <source>all runs</source>
      <translation>全部运行</translation>
    </message>
    <message>
      <source>any</source>
      <translation>任意</translation>
    </message>
    <message>
      <source>board %1</source>
      <translation>电路板 %1</translation>
    </message>
    <message>
      <source>n = %1   mean %2   sigma %3   Cp %4   Cpk %5   outside the control limits: %6 values, %7 moving ranges   outside the window %8</source>
      <translation>n = %1   均值 %2   sigma %3   Cp %4   Cpk %5   超出控制限：单值 %6 个，移动极差 %7 个   超出工艺窗口 %8</translation>
    </message>
    <message>
      <source>profile %1</source>
      <translation>曲线 %1</translation>
    </message>
</context>
<context>
    <name>RunHistory</name>
    <message>
      <source>history: 1 run waiting</source>
      <translation>历史：1 条运行待发送</translation>
    </message>
    <message>
      <source>history: %1 runs waiting</source>
      <translation>历史：%1 条运行待发送</translation>
    </message>
</context>
<context>
    <name>RecordWindows</name>
    <message>
      <source>The run was saved but could not be added to the run history: %1</source>
      <translation>运行已保存，但未能加入运行历史：%1</translation>
    </message>
    <message>
      <source>Run not in the run history</source>
      <translation>运行未加入运行历史</translation>
    </message>
    <message>
      <source>The folder %1 cannot be made.</source>
      <translation>无法创建文件夹 %1。</translation>
    </message>
    <message>
      <source>Run saved to %1</source>
      <translation>本次过程已保存到 %1</translation>
    </message>
    <message>
      <source>The run could not be saved</source>
      <translation>本次过程未能保存</translation>
    </message>
    <message>
      <source>Record on: waiting for the station</source>
      <translation>记录已开启：等待工作站应答</translation>
    </message>
    <message>
      <source>The run could not be saved by itself: %1
It stays in its window and is kept safe; save it with Save as.</source>
      <translation>本次过程未能自动保存：%1
记录仍保留在其窗口中并受到保护；请用“另存为”保存。</translation>
    </message>
    <message>
      <source>IR File (*.sld)</source>
      <translation>IR File (*.sld)</translation>
    </message>
    <message>
      <source>The recording has reached 65535 samples, the most a record file can hold. Recording has stopped; every sample is kept.</source>
      <translation>记录已达到65535个采样点，这是记录文件能保存的最大数量。记录已停止，所有采样点均已保留。</translation>
    </message>
    <message>
      <source>&amp;Discard</source>
      <translation>丢弃(&amp;D)</translation>
    </message>
    <message>
      <source>A recording of %1, %2 samples, was not saved when Tamsel ended. Open it?</source>
      <translation>%1 的记录（%2 个采样点）在 Tamsel 结束时未保存。是否打开？</translation>
    </message>
    <message>
      <source>The unsaved recording %1 cannot be read (%2). It is left where it is.</source>
      <translation>无法读取未保存的记录 %1（%2）。该文件保持原样。</translation>
    </message>
    <message>
      <source>Recovered recording of %1</source>
      <translation>恢复的记录 %1</translation>
    </message>
    <message>
      <source>The file %1 ends too early. Open the %2 samples and %3 dots that could be read as an unsaved record? The file itself stays as it is.</source>
      <translation>文件 %1 不完整。是否将能读出的 %2 个采样点和 %3 个分析点作为未保存的记录打开？原文件保持不变。</translation>
    </message>
    <message>
      <source>Salvaged from %1</source>
      <translation>从 %1 抢救的记录</translation>
    </message>
    <message>
      <source>The recording cannot be kept safe against a crash (%1). It stays in the window; save it as usual.</source>
      <translation>无法为记录建立防崩溃备份（%1）。记录仍在窗口中，请照常保存。</translation>
    </message>
    <message>
      <source>Cancel</source>
      <translation>取消</translation>
    </message>
    <message>
      <source>&amp;Save</source>
      <translation>保存(&amp;S)</translation>
    </message>
    <message>
      <source>Save &amp;all</source>
      <translation>全部保存(&amp;A)</translation>
    </message>
    <message>
      <source>The recording in this window is not saved. Save it before the window closes?</source>
      <translation>此窗口中的记录尚未保存。关闭窗口前是否保存？</translation>
    </message>
    <message>
      <source>These recordings are not saved:
%1
Save them before Tamsel ends?</source>
      <translation>以下记录尚未保存：
%1
是否在 Tamsel 结束前保存？</translation>
    </message>
    <message>
      <source>The samples in this window are not saved. Delete them?</source>
      <translation>此窗口中的采样点尚未保存。是否删除？</translation>
    </message>
    <message>
      <source>Another Tamsel session is running on this station folder (%1). The recordings it keeps are not offered here.</source>
      <translation>另一个 Tamsel 会话正在使用此工作站文件夹（%1）。该会话保留的记录不会在此提供。</translation>
    </message>
  </context>
  <context>
    <name>ReportEngine</name>
    <message>
      <source>line %1 holds a character that is no text (code %2), but a report template is an HTML text file</source>
      <translation>第 %1 行含有非文本字符（代码 %2），而报表模板应为 HTML 文本文件</translation>
    </message>
  </context>
  <context>
    <name>ReportOutput</name>
    <message>
      <source>The report could not be printed on "%1".</source>
      <translation>报表无法在“%1”上打印。</translation>
    </message>
    <message>
      <source>The report template "%1" cannot be used: %2</source>
      <translation>无法使用报表模板“%1”：%2</translation>
    </message>
    <message>
      <source>Laying out the report...</source>
      <translation>正在排版报表...</translation>
    </message>
    <message>
      <source>Cancel</source>
      <translation>取消</translation>
    </message>
    <message>
      <source>Report</source>
      <translation>报表</translation>
    </message>
    <message>
      <source>PDF output failed</source>
      <translation>PDF 输出失败</translation>
    </message>
    <message>
      <source>The report runs to more than %1 pages, so it is not printed. Check the report template "%2".</source>
      <translation>报表超过 %1 页，因此不予打印。请检查报表模板“%2”。</translation>
    </message>
    <message>
      <source>Preview</source>
      <translation>预览</translation>
    </message>
    <message>
      <source>Save as PDF...</source>
      <translation>另存为PDF...</translation>
    </message>
    <message>
      <source>PDF File (*.pdf)</source>
      <translation>PDF文件 (*.pdf)</translation>
    </message>
    <message>
      <source>No printer is installed.</source>
      <translation>没有安装打印机。</translation>
    </message>
    <message>
      <source>The report could not be saved as "%1": %2</source>
      <translation>报表无法保存为“%1”：%2</translation>
    </message>
  </context>
  <context>
    <name>Tabout</name>
    <message>
      <source>About</source>
      <translation>关于</translation>
    </message>
    <message>
      <source>Close</source>
      <translation>关闭</translation>
    </message>
  </context>
  <context>
    <name>TfrmChangeMm</name>
    <message>
      <source>Password</source>
      <comment>window caption</comment>
      <translation>修改密码</translation>
    </message>
    <message>
      <source>Password</source>
      <comment>new password</comment>
      <translation>新密码</translation>
    </message>
    <message>
      <source>You use the soft for first-time,Please input password again</source>
      <translation>首次使用，请输入确认密码</translation>
    </message>
    <message>
      <source>Password confirmation:</source>
      <translation>确认密码</translation>
    </message>
    <message>
      <source>Ok</source>
      <translation>确定</translation>
    </message>
    <message>
      <source>Cancel</source>
      <translation>取消</translation>
    </message>
  </context>
  <context>
    <name>TfrmChild</name>
    <message>
      <source>New file</source>
      <translation>新文件</translation>
    </message>
    <message>
      <source>Can't close the child form,please stop recording first!</source>
      <translation>不能关闭该程序,请首先停止纪录数据!</translation>
    </message>
    <message>
      <source>File</source>
      <translation>文件</translation>
    </message>
    <message>
      <source>Record</source>
      <translation>记录</translation>
    </message>
    <message>
      <source>Analysis</source>
      <translation>分析</translation>
    </message>
    <message>
      <source>Line</source>
      <translation>线</translation>
    </message>
    <message>
      <source>Close</source>
      <translation>关闭</translation>
    </message>
    <message>
      <source>Close the current file</source>
      <translation>关闭当前窗口</translation>
    </message>
  </context>
  <context>
    <name>TfrmComm</name>
    <message>
      <source>MCU not answering</source>
      <translation>MCU无应答</translation>
    </message>
    <message>
      <source>Run history...</source>
      <translation>运行历史...</translation>
    </message>
    <message>
      <source>%1, %2</source>
      <translation>%1，%2</translation>
    </message>
    <message>
      <source>%1: 1 heat cycle so far</source>
      <translation>%1：至今已加热 1 次</translation>
    </message>
    <message>
      <source>%1: %2 heat cycles so far</source>
      <translation>%1：至今已加热 %2 次</translation>
    </message>
    <message>
      <source> (this station&apos;s runs only: the history server cannot be reached)</source>
      <translation>（仅本工作站的运行：无法连接历史服务器）</translation>
    </message>
    <message>
      <source>%1 has had %2 heat cycles; the limit is %3.
Heat it once more?</source>
      <translation>%1 已加热 %2 次，上限为 %3 次。
是否再加热一次？</translation>
    </message>
    <message>
      <source>Heat cycle %1 of limit %2: %3</source>
      <translation>第 %1 次加热（上限 %2）：%3</translation>
    </message>
    <message>
      <source>The record file "%1" is no longer there.</source>
      <translation>记录文件"%1"已不存在。</translation>
    </message>
    <message>
      <source>Export as CSV</source>
      <translation>导出为CSV</translation>
    </message>
    <message>
      <source>CSV file</source>
      <translation>CSV文件</translation>
    </message>
    <message>
      <source>Cannot write "%1": %2</source>
      <translation>无法写入"%1"：%2</translation>
    </message>
    <message>
      <source>Exported to %1</source>
      <translation>已导出到 %1</translation>
    </message>
    <message>
      <source>The serial port %1 has gone away: %2
The program reconnects as soon as the port is back.</source>
      <translation>串口%1已断开：%2
串口恢复后程序将自动重新连接。</translation>
    </message>
    <message>
      <source>File</source>
      <translation>文件</translation>
    </message>
    <message>
      <source>Communication</source>
      <translation>通讯</translation>
    </message>
    <message>
      <source>Others</source>
      <translation>其它</translation>
    </message>
    <message>
      <source>Language</source>
      <translation>语言</translation>
    </message>
    <message>
      <source>Window</source>
      <translation>窗口</translation>
    </message>
    <message>
      <source>Help</source>
      <translation>帮助</translation>
    </message>
    <message>
      <source>Profiles/Parameters</source>
      <translation>参数设定</translation>
    </message>
    <message>
      <source>Operator defined input</source>
      <translation>操作员定义输入</translation>
    </message>
    <message>
      <source>Process values</source>
      <translation>过程值</translation>
    </message>
  </context>
  <context>
    <name>TfrmCommActions</name>
    <message>
      <source>Export as CSV...</source>
      <translation>导出为CSV...</translation>
    </message>
    <message>
      <source>Compare runs...</source>
      <translation>比较运行...</translation>
    </message>
    <message>
      <source>Two to eight record files side by side, ranked by the process window index</source>
      <translation>将二至八个记录文件并列比较，按工艺窗口指数排名</translation>
    </message>
    <message>
      <source>The samples of the record as a CSV file</source>
      <translation>将记录的采样数据导出为CSV文件</translation>
    </message>
    <message>
      <source>New</source>
      <translation>新建</translation>
    </message>
    <message>
      <source>&amp;Open...</source>
      <translation>打开...</translation>
    </message>
    <message>
      <source>Exit</source>
      <translation>退出</translation>
    </message>
    <message>
      <source>the apllication terminal</source>
      <translation>退出程序</translation>
    </message>
    <message>
      <source>communication</source>
      <translation>通讯</translation>
    </message>
    <message>
      <source>communication on/off</source>
      <translation>通讯开启/中断</translation>
    </message>
    <message>
      <source>say hello</source>
      <translation>握手</translation>
    </message>
    <message>
      <source>say hello to MFC</source>
      <translation>握手</translation>
    </message>
    <message>
      <source>IR protection</source>
      <translation>IR 保护</translation>
    </message>
    <message>
      <source>COM port setting</source>
      <translation>串口设置</translation>
    </message>
    <message>
      <source>Options...</source>
      <translation>选项...</translation>
    </message>
    <message>
      <source>Parameter list protection...</source>
      <translation>参数保护</translation>
    </message>
    <message>
      <source>Parameter protection...</source>
      <translation>参数保护</translation>
    </message>
    <message>
      <source>English</source>
      <translation>英文</translation>
    </message>
    <message>
      <source>Chinese</source>
      <translation>中文</translation>
    </message>
    <message>
      <source>Quick upload</source>
      <translation>快速上载</translation>
    </message>
    <message>
      <source>&amp;Title array</source>
      <translation>标题排列</translation>
    </message>
    <message>
      <source>&amp;Window cascade</source>
      <translation>叠排窗口</translation>
    </message>
    <message>
      <source>&amp;Icons array</source>
      <translation>图标排列</translation>
    </message>
    <message>
      <source>Tamsel help</source>
      <translation>Tamsel帮助</translation>
    </message>
    <message>
      <source>About</source>
      <translation>关于</translation>
    </message>
    <message>
      <source>Save</source>
      <translation>保存</translation>
    </message>
    <message>
      <source>Save as...</source>
      <translation>另存为...</translation>
    </message>
    <message>
      <source>Record</source>
      <translation>记录</translation>
    </message>
    <message>
      <source>Delete</source>
      <translation>删除</translation>
    </message>
    <message>
      <source>Delete recording</source>
      <translation>删除记录</translation>
    </message>
    <message>
      <source>Analysis cursor</source>
      <translation>分析光标</translation>
    </message>
    <message>
      <source>Analysis cusor show/hide</source>
      <translation>分析on/off</translation>
    </message>
    <message>
      <source>Add analysis dot</source>
      <translation>增加分析点</translation>
    </message>
    <message>
      <source>Add analysys dot</source>
      <translation>增加分析点</translation>
    </message>
    <message>
      <source>Erase last analysis dot</source>
      <translation>删除上一分析点</translation>
    </message>
    <message>
      <source>Erase last analysis dot</source>
      <comment>hint</comment>
      <translation>删除上一个分析点</translation>
    </message>
    <message>
      <source>Erase all analysis dots</source>
      <translation>删除所有分析点</translation>
    </message>
    <message>
      <source>Small</source>
      <translation>小</translation>
    </message>
    <message>
      <source>Medium</source>
      <translation>中</translation>
    </message>
    <message>
      <source>Large</source>
      <translation>大</translation>
    </message>
    <message>
      <source>Orginal size</source>
      <translation>原始尺寸</translation>
    </message>
    <message>
      <source>Manual zoom</source>
      <translation>放大</translation>
    </message>
    <message>
      <source>Zoom to selected window</source>
      <translation>放大</translation>
    </message>
    <message>
      <source>Fit to window</source>
      <translation>适应尺寸</translation>
    </message>
    <message>
      <source>Preview</source>
      <translation>预览...</translation>
    </message>
    <message>
      <source>show a complete page</source>
      <translation>显示完整</translation>
    </message>
    <message>
      <source>Print</source>
      <translation>打印</translation>
    </message>
    <message>
      <source>prints the document</source>
      <translation>打印文档</translation>
    </message>
    <message>
      <source>Print...</source>
      <translation>打印...</translation>
    </message>
  </context>
  <context>
    <name>TfrmIRPassSet</name>
    <message>
      <source>Tamsel Login password protection</source>
      <translation>Tamsel 登录密码</translation>
    </message>
    <message>
      <source>Password input:</source>
      <translation>输入密码：</translation>
    </message>
    <message>
      <source>Password confirmation:</source>
      <translation>请再次确认密码：</translation>
    </message>
    <message>
      <source>Note:
The password can also set who will operate the IR rework system. If you want to cancel this password, you can set it empty.</source>
      <translation>注:此密码用于设定操作员的权限，只有登录后才能操作设备；如果您不想使用此密码保护，可以设置密码为空。</translation>
    </message>
    <message>
      <source>cancel</source>
      <translation>取消</translation>
    </message>
    <message>
      <source>login</source>
      <translation>登录</translation>
    </message>
  </context>
  <context>
    <name>TfrmLogon</name>
    <message>
      <source>Login</source>
      <translation>登录</translation>
    </message>
    <message>
      <source>Employee No.</source>
      <translation>用户工号</translation>
    </message>
    <message>
      <source>Password</source>
      <translation>密码</translation>
    </message>
    <message>
      <source>Name</source>
      <translation>姓名</translation>
    </message>
    <message>
      <source>Department</source>
      <translation>部门</translation>
    </message>
    <message>
      <source>Remark</source>
      <translation>备注</translation>
    </message>
    <message>
      <source>Double click to change password</source>
      <translation>双击修改密码</translation>
    </message>
    <message>
      <source>Ok</source>
      <translation>确定</translation>
    </message>
    <message>
      <source>Cancel</source>
      <translation>取消</translation>
    </message>
  </context>
  <context>
    <name>TfrmParameterpass</name>
    <message>
      <source>Parameter protection</source>
      <translation>参数密码保护</translation>
    </message>
    <message>
      <source>Password input:</source>
      <translation>密码输入：</translation>
    </message>
    <message>
      <source>Password confirmation:</source>
      <translation>请再次确认密码：</translation>
    </message>
    <message>
      <source>Note:
As password alphanumeric characters of any length are allowed.If you want to cancel the password, you can let it empty.</source>
      <translation>注:
可以输入任何长度任何字符;如果您不想对参数进行保护，可以设置密码为空。</translation>
    </message>
    <message>
      <source>cancel</source>
      <translation>取消</translation>
    </message>
    <message>
      <source>login</source>
      <translation>确定</translation>
    </message>
  </context>
  <context>
    <name>TfrmProcessWindow</name>
    <message>
      <source>Band around a reference run</source>
      <translation>参考曲线允许偏差</translation>
    </message>
    <message>
      <source>Band around a reference run: ±</source>
      <translation>参考曲线允许偏差：±</translation>
    </message>
    <message>
      <source>(choose to fill every field)</source>
      <translation>(选择后填入所有栏位)</translation>
    </message>
    <message>
      <source>Lead-free, package classified at 245 °C (thick and large)</source>
      <translation>无铅, 器件分级温度 245 °C (厚且大)</translation>
    </message>
    <message>
      <source>Lead-free, package classified at 250 °C</source>
      <translation>无铅, 器件分级温度 250 °C</translation>
    </message>
    <message>
      <source>Lead-free, package classified at 260 °C (thin or small)</source>
      <translation>无铅, 器件分级温度 260 °C (薄或小)</translation>
    </message>
    <message>
      <source>Preset:</source>
      <translation>预设:</translation>
    </message>
    <message>
      <source>Steepest slopes over</source>
      <translation>最陡斜率拟合时间</translation>
    </message>
    <message>
      <source>Steepest slopes over:</source>
      <translation>最陡斜率拟合时间:</translation>
    </message>
    <message>
      <source>Tin-lead (Sn63Pb37)</source>
      <translation>有铅 (Sn63Pb37)</translation>
    </message>
    <message>
      <source>"%1" is not a number: %2</source>
      <translation>“%1”不是数字: %2</translation>
    </message>
    <message>
      <source>Liquidus</source>
      <translation>液相线</translation>
    </message>
    <message>
      <source>Soak band</source>
      <translation>保温区</translation>
    </message>
    <message>
      <source>Process window</source>
      <translation>工艺窗口</translation>
    </message>
    <message>
      <source>Liquidus and soak band</source>
      <translation>液相线与保温区</translation>
    </message>
    <message>
      <source>Liquidus (used when the record's TL is 0):</source>
      <translation>液相线(记录的TL为0时使用):</translation>
    </message>
    <message>
      <source>Soak band from / to:</source>
      <translation>保温区 从 / 到:</translation>
    </message>
    <message>
      <source>Limits</source>
      <translation>极限</translation>
    </message>
    <message>
      <source>minimum</source>
      <translation>最小值</translation>
    </message>
    <message>
      <source>maximum</source>
      <translation>最大值</translation>
    </message>
    <message>
      <source>An empty field sets no limit. Fahrenheit records are judged against these limits converted.</source>
      <translation>空白表示不设极限。华氏记录按换算后的极限判定。</translation>
    </message>
    <message>
      <source>Lead-free defaults</source>
      <translation>无铅默认值</translation>
    </message>
    <message>
      <source>Ok</source>
      <translation>确定</translation>
    </message>
    <message>
      <source>Cancel</source>
      <translation>取消</translation>
    </message>
  </context>
  <context>
    <name>HelpWindow</name>
    <message>
      <source>Tamsel help</source>
      <translation>Tamsel帮助</translation>
    </message>
    <message>
      <source>Back</source>
      <translation>后退</translation>
    </message>
    <message>
      <source>Forward</source>
      <translation>前进</translation>
    </message>
    <message>
      <source>Contents</source>
      <translation>目录</translation>
    </message>
    <message>
      <source>The user guide %1 is missing.</source>
      <translation>用户指南 %1 不存在。</translation>
    </message>
  </context>
  <context>
    <name>TfrmSetCOM</name>
    <message>
      <source>setup</source>
      <translation>设置</translation>
    </message>
    <message>
      <source>COM port settings</source>
      <translation>串口设置</translation>
    </message>
    <message>
      <source>port:</source>
      <translation>COM口：</translation>
    </message>
    <message>
      <source>device:</source>
      <translation>设备：</translation>
    </message>
    <message>
      <source>standard (%1)</source>
      <translation>标准设备（%1）</translation>
    </message>
    <message>
      <source>(serial number %1)</source>
      <translation>（序列号 %1）</translation>
    </message>
    <message>
      <source>baud rate:</source>
      <translation>波特率：</translation>
    </message>
    <message>
      <source>Ok</source>
      <translation>确定</translation>
    </message>
    <message>
      <source>Cancel</source>
      <translation>取消</translation>
    </message>
  </context>
  <context>
    <name>RunAlarms</name>
    <message>
      <source>The run has left the band around its reference run.</source>
      <translation>本次运行已超出参考曲线的允许偏差带。</translation>
    </message>
    <message>
      <source>The process has ended.</source>
      <translation>工艺已结束。</translation>
    </message>
    <message>
      <source>The link to the station was lost during the run.</source>
      <translation>运行中与返修台的通讯中断。</translation>
    </message>
    <message>
      <source>%1 has left its process window.</source>
      <translation>%1已超出其工艺窗口。</translation>
    </message>
  </context>
  <context>
    <name>RunProgress</name>
    <message>
      <source>Heating to T1</source>
      <translation>升温至T1</translation>
    </message>
    <message>
      <source>Soak</source>
      <translation>保温</translation>
    </message>
    <message>
      <source>Heating to T3</source>
      <translation>升温至T3</translation>
    </message>
    <message>
      <source>Hold at T3</source>
      <translation>T3恒温</translation>
    </message>
    <message>
      <source>Cooling</source>
      <translation>冷却</translation>
    </message>
    <message>
      <source>Stage %1</source>
      <translation>阶段 %1</translation>
    </message>
    <message>
      <source>%1
%2 elapsed, %3 left</source>
      <translation>%1
已用 %2，剩余 %3</translation>
    </message>
  </context>
  <context>
    <name>AlarmBar</name>
    <message>
      <source>Acknowledge</source>
      <translation>确认</translation>
    </message>
  </context>
  <context>
    <name>TfrmSetting</name>
    <message>
      <source>option</source>
      <translation>选项</translation>
    </message>
    <message>
      <source>Station</source>
      <translation>返修台</translation>
    </message>
    <message>
      <source>Runs and alarms</source>
      <translation>运行与报警</translation>
    </message>
    <message>
      <source>Record every run (Begin with no recording window makes one)</source>
      <translation>记录每次运行（无记录窗口时“开始”会新建一个）</translation>
    </message>
    <message>
      <source>Save every run when it ends, under an automatic name</source>
      <translation>每次运行结束时以自动文件名保存</translation>
    </message>
    <message>
      <source>Alarm at the end of a process</source>
      <translation>工艺结束时报警</translation>
    </message>
    <message>
      <source>Alarm when the link is lost during a run</source>
      <translation>运行中通讯中断时报警</translation>
    </message>
    <message>
      <source>Alarm when a judged figure leaves its window during a run</source>
      <translation>运行中判定的工艺参数超出窗口时报警</translation>
    </message>
    <message>
      <source>Alarms sound as well</source>
      <translation>报警时同时发出声音</translation>
    </message>
    <message>
      <source>Select Sensor</source>
      <translation>传感器选择</translation>
    </message>
    <message>
      <source>Thermocouple</source>
      <translation>K型热电偶</translation>
    </message>
    <message>
      <source>IR</source>
      <translation>IR-传感器</translation>
    </message>
    <message>
      <source>Select Flow</source>
      <translation>流程选择</translation>
    </message>
    <message>
      <source>Sampling interval</source>
      <translation>取样间隔</translation>
    </message>
    <message>
      <source>Save parameters Path</source>
      <translation>保存参数路径</translation>
    </message>
    <message>
      <source>Employee No.</source>
      <translation>用户工号</translation>
    </message>
    <message>
      <source>Import parameters</source>
      <translation>参数导入</translation>
    </message>
    <message>
      <source>Export operation record</source>
      <translation>导出操作记录</translation>
    </message>
    <message>
      <source>Ok</source>
      <translation>确定</translation>
    </message>
    <message>
      <source>Cancel</source>
      <translation>取消</translation>
    </message>
    <message>
      <source>Process window...</source>
      <translation>工艺窗口...</translation>
    </message>
  </context>
  <context>
    <name>TranslatedMessageBox</name>
    <message>
      <source>OK</source>
      <translation>确定</translation>
    </message>
    <message>
      <source>Information</source>
      <translation>信息</translation>
    </message>
    <message>
      <source>Warning</source>
      <translation>警告</translation>
    </message>
    <message>
      <source>Error</source>
      <translation>错误</translation>
    </message>
    <message>
      <source>Confirm</source>
      <translation>确认</translation>
    </message>
    <message>
      <source>&amp;Yes</source>
      <translation>是</translation>
    </message>
    <message>
      <source>&amp;No</source>
      <translation>否</translation>
    </message>
  </context>
  <context>
    <name>UsersMessages</name>
    <message>
      <source>Cannot read "%1": %2</source>
      <translation>无法读取“%1”：%2</translation>
    </message>
    <message>
      <source>Cannot write "%1": %2</source>
      <translation>无法写入“%1”：%2</translation>
    </message>
  </context>
  <context>
    <name>ProfileTable</name>
    <message>
      <source>Reference run: %1</source>
      <translation>参考曲线：%1</translation>
    </message>
  </context>
  <context>
    <name>AdviceControl</name>
    <message>
      <source>&quot;%1&quot; cannot be read as a record: %2</source>
      <translation>无法将“%1”作为记录读取：%2</translation>
    </message>
    <message>
      <source>Advise...</source>
      <translation>建议...</translation>
    </message>
    <message>
      <source>Choose the profile row to advise first.</source>
      <translation>请先选择要给出建议的曲线行。</translation>
    </message>
    <message>
      <source>Learns the board from this run and suggests the next run&apos;s profile</source>
      <translation>从本次运行学习电路板的特性，并建议下次运行的曲线</translation>
    </message>
    <message>
      <source>Predicted: peak %1 %2, above liquidus %3 s, index %4</source>
      <translation>预计：峰值 %1 %2，液相线以上 %3 s，指数 %4</translation>
    </message>
    <message>
      <source>Predicts this profile from recorded runs and suggests one that fits the window</source>
      <translation>根据已记录的运行预测此曲线，并建议符合工艺窗口的曲线</translation>
    </message>
    <message>
      <source>Record files</source>
      <translation>记录文件</translation>
    </message>
    <message>
      <source>Runs of this profile</source>
      <translation>此曲线的运行记录</translation>
    </message>
  </context>
  <context>
    <name>AdviceDialog</name>
    <message>
      <source>Apply into:</source>
      <translation>写入到：</translation>
    </message>
    <message>
      <source>Apply...</source>
      <translation>应用...</translation>
    </message>
    <message>
      <source>Close</source>
      <translation>关闭</translation>
    </message>
    <message>
      <source>Current</source>
      <translation>当前</translation>
    </message>
    <message>
      <source>Index</source>
      <translation>指数</translation>
    </message>
    <message>
      <source>Keep as it is:</source>
      <translation>保持不变：</translation>
    </message>
    <message>
      <source>Largest change (degrees or seconds):</source>
      <translation>最大改变量（度或秒）：</translation>
    </message>
    <message>
      <source>No model can be learnt from these runs. %1</source>
      <translation>无法从这些运行中学习模型。%1</translation>
    </message>
    <message>
      <source>Options</source>
      <translation>选项</translation>
    </message>
    <message>
      <source>Predicted board peak</source>
      <translation>预计板底峰值</translation>
    </message>
    <message>
      <source>Predicted peak</source>
      <translation>预计峰值</translation>
    </message>
    <message>
      <source>Profile advice</source>
      <translation>曲线建议</translation>
    </message>
    <message>
      <source>Replace T1, S1, T2, S2, T3, S3 and TB of row %1 (&quot;%2&quot;) with the suggested profile?</source>
      <translation>用建议的曲线替换第 %1 行（“%2”）的 T1、S1、T2、S2、T3、S3 和 TB 吗？</translation>
    </message>
    <message>
      <source>Row %1 is in another unit than the runs; write the suggestion into a new row.</source>
      <translation>第 %1 行的温度单位与运行记录不同；请将建议写入新行。</translation>
    </message>
    <message>
      <source>Suggested</source>
      <translation>建议</translation>
    </message>
    <message>
      <source>The process window cannot be used: %1</source>
      <translation>无法使用工艺窗口：%1</translation>
    </message>
    <message>
      <source>The selected row is no longer there.</source>
      <translation>所选的行已不存在。</translation>
    </message>
    <message>
      <source>Time above liquidus</source>
      <translation>液相线以上时间</translation>
    </message>
    <message>
      <source>Write the suggested profile into a new row?</source>
      <translation>将建议的曲线写入新行吗？</translation>
    </message>
    <message>
      <source>a new row</source>
      <translation>新行</translation>
    </message>
    <message>
      <source>any</source>
      <translation>不限</translation>
    </message>
    <message>
      <source>the selected row</source>
      <translation>所选的行</translation>
    </message>
    <message>
      <source>the selected row (%1)</source>
      <translation>所选的行（%1）</translation>
    </message>
    <message numerus="yes">
      <source>Learnt from %n run(s): the part&apos;s temperature is predicted within %1 %2 (root mean square).</source>
      <translation>
        <numerusform>已从 %n 次运行学习：元件温度的预测误差为 %1 %2（均方根）。</numerusform>
      </translation>
    </message>
  </context>
  <context>
    <name>ReferenceRuns</name>
    <message>
      <source>line %1 is damaged</source>
      <translation>第 %1 行已损坏</translation>
    </message>
  </context>
  <context>
    <name>ReferenceRunControl</name>
    <message>
      <source>The reference runs in &quot;%1&quot; cannot be read: %2. They are left as they are until one is changed.</source>
      <translation>无法读取参考曲线文件“%1”：%2。在更改某条参考曲线之前该文件保持不变。</translation>
    </message>
    <message>
      <source>Make a record this profile&apos;s reference...</source>
      <translation>将记录设为此曲线的参考...</translation>
    </message>
    <message>
      <source>Remove this profile&apos;s reference</source>
      <translation>移除此曲线的参考</translation>
    </message>
    <message>
      <source>Reference run</source>
      <translation>参考曲线</translation>
    </message>
    <message>
      <source>Record files</source>
      <translation>记录文件</translation>
    </message>
    <message>
      <source>&quot;%1&quot; is no record with a curve; the reference stays as it was.</source>
      <translation>“%1”不是含有曲线的记录；参考曲线保持不变。</translation>
    </message>
    <message>
      <source>Cannot write &quot;%1&quot;: %2</source>
      <translation>无法写入“%1”：%2</translation>
    </message>
    <message>
      <source>The reference run &quot;%1&quot; cannot be read; this run is recorded without it.</source>
      <translation>无法读取参考曲线“%1”；本次运行不使用参考曲线记录。</translation>
    </message>
    <message>
      <source>Tc - reference: %1 %2</source>
      <translation>Tc - 参考：%1 %2</translation>
    </message>
    <message>
      <source>Tc - reference: beyond its end</source>
      <translation>Tc - 参考：已超出参考曲线末端</translation>
    </message>
  </context>
  <context>
    <name>CompareWindow</name>
    <message>
      <source>&amp;Close</source>
      <translation>关闭(&amp;C)</translation>
    </message>
    <message>
      <source>&amp;Export as CSV...</source>
      <translation>导出为CSV(&amp;E)...</translation>
    </message>
    <message>
      <source>&amp;Line the curves up at</source>
      <translation>曲线对齐于(&amp;L)</translation>
    </message>
    <message>
      <source>&amp;Print...</source>
      <translation>打印(&amp;P)...</translation>
    </message>
    <message>
      <source>(first run)</source>
      <translation>（第一次运行）</translation>
    </message>
    <message>
      <source>At most eight runs are compared: the first eight are shown.</source>
      <translation>最多比较八次运行：只显示前八次。</translation>
    </message>
    <message>
      <source>CSV file</source>
      <translation>CSV文件</translation>
    </message>
    <message>
      <source>Cannot write &quot;%1&quot;: %2</source>
      <translation>无法写入&quot;%1&quot;：%2</translation>
    </message>
    <message>
      <source>Choose two to eight record files to compare.</source>
      <translation>请选择二至八个记录文件进行比较。</translation>
    </message>
    <message>
      <source>Compare runs</source>
      <translation>比较运行</translation>
    </message>
    <message>
      <source>Export as CSV</source>
      <translation>导出为CSV</translation>
    </message>
    <message>
      <source>Pre&amp;view</source>
      <translation>预览(&amp;V)</translation>
    </message>
    <message>
      <source>Process window index</source>
      <translation>工艺窗口指数</translation>
    </message>
    <message>
      <source>Record files</source>
      <translation>记录文件</translation>
    </message>
    <message>
      <source>Run comparison</source>
      <translation>运行比较</translation>
    </message>
    <message>
      <source>Runs ranked by the process window index, lowest first. In brackets: the difference to the first run, %1.</source>
      <translation>各次运行按工艺窗口指数排名，最低者在前。括号内为与第一次运行 %1 的差值。</translation>
    </message>
    <message>
      <source>These record files cannot be read and are left out:
%1</source>
      <translation>以下记录文件无法读取，已略去：
%1</translation>
    </message>
    <message>
      <source>the liquidus crossing</source>
      <translation>越过液相线之时</translation>
    </message>
    <message>
      <source>the start of each run</source>
      <translation>各次运行的开始</translation>
    </message>
  </context>
</TS>
